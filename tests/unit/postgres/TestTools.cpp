#include "TestTools.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace lirva::test {

std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

ToolRun runTool(const std::string& program, std::vector<std::string> args,
                const std::vector<std::pair<std::string, std::string>>& env)
{
    const fs::path out =
        fs::temp_directory_path() / ("lirva-pgtool-out-" + std::to_string(::getpid()));
    const pid_t child = ::fork();
    if (child == 0) {
        if (!freopen(out.c_str(), "w", stdout) || dup2(fileno(stdout), 2) < 0)
            _exit(127);
        for (const auto& [name, value] : env) {
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char*> argv;
        std::string name = program;
        argv.push_back(name.data());
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ToolRun r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readFile(out);
    fs::remove(out);
    return r;
}

QJsonDocument readJson(const fs::path& file)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(readFile(file)));
}

QJsonValue rootOf(const QJsonDocument& doc)
{
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

void expectSameJson(const QJsonValue& a, const QJsonValue& b, const std::string& path)
{
    if (a.isDouble() && b.isDouble()) {
        EXPECT_NEAR(a.toDouble(), b.toDouble(), 1e-8 * std::max(1.0, std::fabs(a.toDouble())))
            << path;
        return;
    }
    ASSERT_EQ(a.type(), b.type()) << path;
    if (a.isArray()) {
        const QJsonArray x = a.toArray(), y = b.toArray();
        ASSERT_EQ(x.size(), y.size()) << path;
        for (qsizetype i = 0; i < x.size(); ++i)
            expectSameJson(x[i], y[i], path + "[" + std::to_string(i) + "]");
    } else if (a.isObject()) {
        const QJsonObject x = a.toObject(), y = b.toObject();
        ASSERT_EQ(x.keys(), y.keys()) << path;
        for (const QString& k : x.keys())
            expectSameJson(x[k], y[k], path + "." + k.toStdString());
    } else {
        EXPECT_EQ(a, b) << path;
    }
}

} // namespace lirva::test
