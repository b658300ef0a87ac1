#include "output/results_report.h"

#include <array>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "output/record_builder.h"
#include "output/report_layouts.h"

namespace olitra {
namespace {

constexpr int kScreenRows = 5;    // rows of each page the screen shows
constexpr int kRowsPerGroup = 5;  // the counter is raised first, so groups of 4, 5, 5, 5
constexpr int kPageTwoTop = 13;   // page 2 is written over page 1 from this screen row

std::string_view nameText(const LubricantInput& input) {
    return {input.name.data(), input.name.size()};
}

void writeFileEcho(FileDestination& file, const LubricantInput& input,
                   const LubricantCoefficients& coefficients) {
    writeRecords(file, FileInputEcho,
                 {nameText(input), input.apiGravity, input.visc1, input.temp1, input.visc2,
                  input.temp2, coefficients.sus100, coefficients.sus210});
}

std::array<float, 7> echoValues(const LubricantInput& input,
                                const LubricantCoefficients& coefficients) {
    return {input.apiGravity, input.visc1,         input.temp1,        input.visc2,
            input.temp2,      coefficients.sus100, coefficients.sus210};
}

// The file's input echo, the same text on both pages of a lubricant: made once from its
// template, with the values it was made of. One for the run, so that its room is taken once.
struct MadeFileEcho {
    std::array<char, kNameLength> name{};
    std::array<float, 7> values{};
    ByteBuffer text{};  // empty until made
};

// The echo's text for these values, made from the template when it was not made for them
// last. The values are compared on their bits: as floats, -0 equals 0 and a NaN nothing,
// though their texts differ or agree the other way.
std::string_view madeFileEcho(const LubricantInput& input,
                              const LubricantCoefficients& coefficients) {
    static MadeFileEcho echo;
    const std::array<float, 7> values = echoValues(input, coefficients);
    if (!echo.text.empty() && echo.name == input.name &&
        std::memcmp(echo.values.data(), values.data(), sizeof values) == 0)
        return echo.text.view();
    const FieldTemplate& made = *FileInputEcho.fieldTemplate;
    const FieldValue fields[] = {nameText(input), values[0], values[1], values[2],
                                 values[3],       values[4], values[5], values[6]};
    echo.name = input.name;
    echo.values = values;
    echo.text.clear();
    echo.text.append(made.text.file);
    writeTemplateFields(echo.text.data(), made, kFileSide, fields);
    return echo.text.view();
}

// The echo on either page: the text made once for the lubricant, stored as its statement
// would store it, or the statement itself where the stored text would not do.
void storeFileEcho(ResultsReport& report, const LubricantInput& input,
                   const LubricantCoefficients& coefficients) {
    if (!storeMadeText(report.file, FileInputEcho, madeFileEcho(input, coefficients)))
        writeFileEcho(report.file, input, coefficients);
}

void countRow(ResultsReport& report) {
    if (++report.groupCounter == kRowsPerGroup) {
        writeRecords(report.file, GroupSeparator);
        report.groupCounter = 0;
    }
}

// A row that goes to the file only, written where the file holds it.
template <const RecordLayout& Layout>
void writeFileRow(FileDestination& file, RowValues<Layout> values) {
    writeFieldRow<Layout>(fileRecordRoom(file, Layout.statement, kRowLength<Layout>), values);
    endFileRecord(file, Layout.statement);
}

// A row on both: its text is built once, then shown and stored.
template <const RecordLayout& Layout>
std::string_view buildSharedRow(ResultsReport& report, RowValues<Layout> values) {
    report.sharedRow.clear();
    writeFieldRow<Layout>(report.sharedRow.extend(kRowLength<Layout>), values);
    return report.sharedRow.view();
}

// The screen's half of the report, when there is a screen.
void show(ResultsReport& report, const RecordLayout& layout,
          std::initializer_list<FieldValue> values = {}) {
    if (report.console != nullptr) writeRecords(*report.console, layout, values);
}

}  // namespace

void beginPageOne(ResultsReport& report, const LubricantInput& input,
                  const LubricantCoefficients& coefficients) {
    writeRecords(report.file, ReportBanner);
    show(report, ScreenInputEcho,
         {nameText(input), input.apiGravity, input.visc1, input.temp1, input.visc2, input.temp2});
    storeFileEcho(report, input, coefficients);
    show(report, ScreenHeadingsOne);
    writeRecords(report.file, FileHeadingsOne);
    report.groupCounter = 0;
}

void startPageOneRow(ResultsReport& report, int) {
    countRow(report);
}

void writePageOneRow(ResultsReport& report, const PropertyTable& table, int i) {
    const PropertyRow& row = table.row(i);
    if (i <= kScreenRows && report.console != nullptr) {
        const std::string_view text = buildSharedRow<RowLayoutOne>(report, rowOneValues(row));
        showRecord(*report.console, text);
        storeRecord(report.file, RowLayoutOne, text);
    } else {
        writeFileRow<RowLayoutOne>(report.file, rowOneValues(row));
    }
}

void endPageOne(ResultsReport& report) {
    writeRecords(report.file, PageFooterOne);
}

void writePageTwo(ResultsReport& report, const LubricantInput& input,
                  const LubricantCoefficients& coefficients, const PropertyTable& table) {
    if (report.console != nullptr) {
        report.placeCursor(kPageTwoTop, 0);
        writeRecords(*report.console, ScreenHeadingsTwo);
    }
    writeRecords(report.file, ReportBanner);
    storeFileEcho(report, input, coefficients);
    writeRecords(report.file, FileHeadingsTwo);
    report.groupCounter = 0;
    for (int i = 1; i <= table.rowCount; ++i) {
        const PropertyRow& row = table.row(i);
        if (i <= kScreenRows && report.console != nullptr) {
            const std::string_view text = buildSharedRow<RowLayoutTwo>(report, rowTwoValues(row));
            showRecord(*report.console, text);
            countRow(report);  // the separator goes to the file between the two
            storeRecord(report.file, RowLayoutTwo, text);
        } else {
            countRow(report);
            writeFileRow<RowLayoutTwo>(report.file, rowTwoValues(row));
        }
    }
    writeRecords(report.file, PageFooterTwo);
}

}  // namespace olitra
