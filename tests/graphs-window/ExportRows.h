#pragma once
// A graph window's text export as python3's csv module reads it (read_export.py beside this),
// for the window's and the view's export tests. Header only.

#include "common/ProgramRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace wintest {

// The rows of the file; empty (and a failure) when python3 could not read it.
inline std::vector<QStringList> ExportCsvRows(const QString& path)
{
    const testcommon::ProgramRun python =
        testcommon::RunProgram({"python3", TEST_SOURCE_DIR "/graphs-window/read_export.py", path.toStdString()});
    if (python.status != 0) {
        ADD_FAILURE() << "python3 could not read the export (status " << python.status << ")";
        return {};
    }
    std::vector<QStringList> rows;
    for (const QJsonValue row : QJsonDocument::fromJson(QByteArray::fromStdString(python.output)).array()) {
        QStringList fields;
        for (const QJsonValue field : row.toArray())
            fields.append(field.toString());
        rows.push_back(fields);
    }
    return rows;
}

}  // namespace wintest
