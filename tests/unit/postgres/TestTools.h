#pragma once
// What the PostgreSQL tests share besides the cluster: running a program as
// a real process, reading files, and comparing the report's JSON.

#include "TestFiles.h"

#include <QJsonDocument>
#include <QJsonValue>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace lirva::test {

struct ToolRun
{
    int status = -1;
    std::string out; // standard output and error together
};

// Runs `program` with `args` (runProgram, with its time limit); `env`
// entries are set (an empty value unsets).
ToolRun runTool(const std::string& program, std::vector<std::string> args,
                const std::vector<std::pair<std::string, std::string>>& env);

QJsonDocument readJson(const std::filesystem::path& file);
QJsonValue rootOf(const QJsonDocument& doc);

// Two JSON values equal (gtest failures naming the path), numbers to a
// relative 1e-8: sums taken in another order differ in their last bits.
void expectSameJson(const QJsonValue& a, const QJsonValue& b, const std::string& path);

} // namespace lirva::test
