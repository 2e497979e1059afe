#pragma once
// Reads a workbook back through openpyxl (le_planilha.py) for the tests.

#include "RunProgram.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

namespace exporttest {

struct Folha
{
    QString nome;
    std::vector<QStringList> linhas;
    QJsonObject resultados;
    QJsonObject formatos;
    QJsonObject larguras;
    QString congela;
    QString orientacao;
};

inline std::vector<Folha> lePlanilha(const QString& arquivo)
{
    lirva::test::ProgramOptions opcoes;
    opcoes.mergeErrors = false;
    const lirva::test::ProgramRun python = lirva::test::runProgram(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral(LIRVA_SOURCE_DIR "/tests/unit/exports/le_planilha.py"), arquivo}, opcoes);
    if (python.status != 0)
        throw std::runtime_error("le_planilha.py: " + python.err.toStdString());
    std::vector<Folha> folhas;
    for (const QJsonValue& f : QJsonDocument::fromJson(python.out.toUtf8()).array()) {
        const QJsonObject o = f.toObject();
        Folha folha{
            o[QStringLiteral("nome")].toString(),       {},
            o[QStringLiteral("resultados")].toObject(), o[QStringLiteral("formatos")].toObject(),
            o[QStringLiteral("larguras")].toObject(),   o[QStringLiteral("congela")].toString(),
            o[QStringLiteral("orientacao")].toString()};
        for (const QJsonValue& l : o[QStringLiteral("linhas")].toArray()) {
            QStringList celulas;
            for (const QJsonValue& c : l.toArray())
                celulas << c.toString();
            folha.linhas.push_back(celulas);
        }
        folhas.push_back(std::move(folha));
    }
    return folhas;
}

// One part of the workbook's package as text ("xl/charts/chart1.xml");
// empty when the package has no such part.
inline QString parteDaPlanilha(const QString& arquivo, const QString& parte)
{
    // Python's zipfile (python3 is there for openpyxl already), not unzip,
    // which a fresh machine does not have.
    lirva::test::ProgramOptions opcoes;
    opcoes.mergeErrors = false;
    static const QString le = QStringLiteral(
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "if sys.argv[2] in z.namelist(): sys.stdout.buffer.write(z.read(sys.argv[2]))\n");
    return lirva::test::runProgram(QStringLiteral("python3"),
                                   {QStringLiteral("-c"), le, arquivo, parte}, opcoes)
        .out;
}

} // namespace exporttest
