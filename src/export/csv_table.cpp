// The table as CSV: a header row, then one row per oil and temperature, LF line ends.
#include "export/csv_text.h"
#include "export/float_text.h"
#include "export/table_formats.h"

namespace olitra::exporter {

void beginCsv(TableWriter& writer) {
    writer.out += "name";
    for (const TableColumn& column : tableColumns(writer.units)) {
        writer.out += ',';
        writer.out += column.key;
    }
    writer.out += '\n';
}

void beginCsvOil(TableWriter& writer, const OilTableStart& oil) {
    writer.csvName = csvField(oil.name);
}

void writeCsvRow(TableWriter& writer, const PropertyRow& row) {
    writer.out += writer.csvName;
    for (const TableColumn& column : tableColumns(writer.units)) {
        writer.out += ',';
        appendShortest(writer.out, column.value(row));
    }
    writer.out += '\n';
}

}  // namespace olitra::exporter
