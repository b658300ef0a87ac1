#include "output/results_report.h"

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
    writeFileEcho(report.file, input, coefficients);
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
    writeFileEcho(report.file, input, coefficients);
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
