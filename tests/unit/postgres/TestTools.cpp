/*
 * Helpers for the PostgreSQL tests. runTool converts std::string arguments and environment pairs
 * into ProgramOptions, runs the program as a process and keeps its status and text output.
 * readJson and rootOf load a report's JSON file and return its top-level value. expectSameJson
 * compares two such values recursively, and each gtest failure names the JSON path where the
 * difference was found.
 */
#include "TestTools.h"

#include "RunProgram.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace lirva::test {

ToolRun runTool(const std::string& program, std::vector<std::string> args,
                const std::vector<std::pair<std::string, std::string>>& env)
{
    ProgramOptions options;
    // An empty value becomes std::nullopt, which unsets that variable for the child process
    // instead of setting it to an empty string.
    for (const auto& [name, value] : env)
        options.env.push_back(
            {QString::fromStdString(name),
             value.empty() ? std::nullopt : std::optional(QString::fromStdString(value))});
    const TextRun run = runTextProgram(QString::fromStdString(program), args, options);
    // Only the exit status and the text output are carried into the ToolRun; the rest of the
    // TextRun is dropped.
    return {run.status, run.out};
}

QJsonDocument readJson(const fs::path& file)
{
    // Text that does not parse gives a null QJsonDocument; rootOf then returns an empty object,
    // because the document is not an array.
    return QJsonDocument::fromJson(QByteArray::fromStdString(readFile(file)));
}

QJsonValue rootOf(const QJsonDocument& doc)
{
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

void expectSameJson(const QJsonValue& a, const QJsonValue& b, const std::string& path)
{
    if (a.isDouble() && b.isDouble()) {
        // The tolerance is relative, with a floor of 1. For a = 1e6 the allowed gap is 0.01; for a
        // = 0.5 it is 1e-8. Two numbers return here before the type check, so they never reach
        // ASSERT_EQ on types.
        EXPECT_NEAR(a.toDouble(), b.toDouble(), 1e-8 * std::max(1.0, std::fabs(a.toDouble())))
            << path;
        return;
    }
    // An ASSERT failure returns only from this level of the recursion; the caller's loop keeps
    // comparing the remaining siblings.
    ASSERT_EQ(a.type(), b.type()) << path;
    if (a.isArray()) {
        const QJsonArray x = a.toArray(), y = b.toArray();
        ASSERT_EQ(x.size(), y.size()) << path;
        for (qsizetype i = 0; i < x.size(); ++i)
            expectSameJson(x[i], y[i], path + "[" + std::to_string(i) + "]");
    } else if (a.isObject()) {
        const QJsonObject x = a.toObject(), y = b.toObject();
        // QJsonObject::keys() is sorted, so key order in the files does not matter, but both
        // objects must have exactly the same set of keys.
        ASSERT_EQ(x.keys(), y.keys()) << path;
        for (const QString& k : x.keys())
            expectSameJson(x[k], y[k], path + "." + k.toStdString());
    } else {
        // Strings, booleans and nulls are compared for exact equality.
        EXPECT_EQ(a, b) << path;
    }
}

} // namespace lirva::test
