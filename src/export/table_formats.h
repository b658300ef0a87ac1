// The four formats of the table writer, each in its own file.
#pragma once

#include <string>

#include "export/table_writer.h"

namespace olitra::exporter {

void beginCsv(TableWriter& writer);
void beginCsvOil(TableWriter& writer, const OilTableStart& oil);
void writeCsvRow(TableWriter& writer, const PropertyRow& row);

void beginJson(TableWriter& writer);
void beginJsonOil(TableWriter& writer, const OilTableStart& oil);
void writeJsonRow(TableWriter& writer, const PropertyRow& row);
void endJsonOil(TableWriter& writer, std::string_view failure);
void endJson(TableWriter& writer);

// "API gravity 30; 32 cSt at 100 °F, 5.4 cSt at 210 °F": an oil's inputs for a person.
std::string oilInputsText(const LubricantInput& input, Units units);
void beginTextOil(TableWriter& writer, const OilTableStart& oil);
void writeTextRow(TableWriter& writer, const PropertyRow& row);
void endTextOil(TableWriter& writer, std::string_view failure);

std::shared_ptr<ReportPages> makeReportPages();
void beginReportOil(TableWriter& writer, const OilTableStart& oil);
void startReportRow(TableWriter& writer, int i);
void writeReportRow(TableWriter& writer, int i, const PropertyRow& row);
void endReportOil(TableWriter& writer, std::string_view failure);

}  // namespace olitra::exporter
