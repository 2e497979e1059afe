#pragma once
// The income statement window on the demo database, as the run's tests
// drive it: the one demo database of the test binary, the window with its
// data module, typing into its boxes and running it into a PDF.

#include "../../unit/exports/Planilha.h"
#include "FigurasDoPdf.h"
#include "PdfCheck.h"
#include "framework/DateEdit.h"
#include "framework/U_Preview.h"
#include "framework/U_RelatorioExportar.h"
#include "platform/db/Database.h"
#include "platform/db/NameMatch.h"
#include "platform/db/Query.h"
#include "platform/report/BarChart.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/ScreenDevice.h"
#include "platform/report/TextItem.h"
#include "platform/ui/ExceptionHandler.h"
#include "platform/ui/LangDispatcher.h"
#include "platform/ui/MessageBox.h"
#include "reports/DemonstrativoComparativo.h"
#include "reports/LinhasDemonstrativo.h"
#include "reports/U_RDemonstrativoResultadoExercicio.h"
#include "reports/U_RDemonstrativoResultadoExercicioRun.h"
#include "session/U_Datamodule_Library.h"
#include "suite/DemoData.h"
#include "suite/EmbeddedServer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>

namespace runtest {

using namespace lirva;
using namespace lirva::reports;

// One demo database for every test of this file.
class DemoDatabase : public ::testing::Environment
{
public:
    static QString folder() { return dir().filePath(QStringLiteral("demo")); }
    static const suite::DemoSummary& summary() { return s_summary; }

    void SetUp() override
    {
        // No user's settings file; the role password is the one the new
        // database keeps unless the environment sets one.
        setenv("LIRVA_SETTINGS", "/nonexistent/lirva.conf", 1);
        suite::registerEmbeddedServer();
        const std::string pasta = folder().toStdString();
        suite::createDatabase(pasta, "ADMIN", "admin-pw");
        setenv("LIRVA_ROLE_PASSWORD", suite::rolePasswordSetting(pasta).c_str(), 0);
        s_summary = suite::fillDemo(pasta, "small");
    }

private:
    static QTemporaryDir& dir()
    {
        static QTemporaryDir d;
        return d;
    }
    static inline suite::DemoSummary s_summary;
};

// Types a text key by key, letters outside ASCII ("São João") included.
inline void digitaTexto(QWidget* alvo, const QString& texto)
{
    for (const QChar c : texto) {
        if (c.unicode() < 128)
            QTest::keyClick(alvo, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, alvo, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

inline QDate dataDoSistema(double dias)
{
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(dias)));
}

// The visible top-level window of that object name (a lookup, a preview), or null.
inline QWidget* janelaVisivel(const QString& nome)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == nome)
            return w;
    return nullptr;
}

class RunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The data module opens "Data_Base" by itself as the demo user and
        // sets the session up (role, national settings, current company).
        db::ParamList params = session::TDataModule_Library::designedParams();
        for (const auto& [nome, valor] : suite::connectionParams(
                 pasta().toStdString(), suite::demoUserName(), suite::demoPasswordSetting()))
            for (auto& p : params)
                if (db::sameName(p.first, nome))
                    p.second = valor;
        modulo = std::make_unique<session::TDataModule_Library>();
        modulo->Database1.setParams(params);

        anterior = ui::setExceptionHandler(
            [this](std::exception_ptr e) { erros << ui::exceptionText(e); });
        interceptorAnterior = ui::setMessageInterceptor([this](const ui::MessageRequest& r) {
            mensagens << r.text;
            return ui::MsgButton::OK;
        });

        janela = std::make_unique<TF_RDemonstrativoResultadoExercicio>();
        janela->show();
        QApplication::setActiveWindow(janela.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        ASSERT_TRUE(janela->Q_Empresa.active()) << erros.join(u'\n').toStdString();
        digitaPeriodo(dataDoSistema(resumo().firstDay), dataDoSistema(resumo().lastDay));
    }

    // Clicks into a date box, empties it and types the date ("" leaves it
    // empty), then leaves it with Tab.
    static void digitaData(framework::TDateEdit* caixa, const QString& texto)
    {
        QTest::mouseClick(caixa, Qt::LeftButton, Qt::NoModifier, QPoint(10, caixa->height() / 2));
        QTest::keyClick(caixa, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(caixa, Qt::Key_Delete);
        QTest::keyClicks(caixa, texto);
        QTest::keyClick(caixa, Qt::Key_Tab);
    }
    void digitaPeriodo(const QDate& inicio, const QDate& fim)
    {
        digitaData(janela->Edt_DataInicial, inicio.toString(QStringLiteral("ddMMyyyy")));
        digitaData(janela->Edt_DataFinal, fim.toString(QStringLiteral("ddMMyyyy")));
    }

    // Replaces the memo's lines with the given ones, typed.
    void digitaEmpresas(const QStringList& linhas)
    {
        QPlainTextEdit* memo = janela->MemoEmpresa;
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(memo, Qt::Key_Delete);
        for (int i = 0; i < linhas.size(); ++i) {
            if (i > 0)
                QTest::keyClick(memo, Qt::Key_Return);
            QTest::keyClicks(memo, linhas[i]);
        }
        ASSERT_EQ(memo->toPlainText(), linhas.join(u'\n'));
    }
    void digitaEmpresa(double codigo) { digitaEmpresas({QString::number(codigo)}); }

    // Ticks or unticks the cost-object box with the mouse.
    void marcaQuebra(bool marcada)
    {
        if (janela->ChkBxQuebrarObjetoCusto->isChecked() != marcada)
            QTest::mouseClick(janela->ChkBxQuebrarObjetoCusto, Qt::LeftButton, Qt::NoModifier,
                              QPoint(8, janela->ChkBxQuebrarObjetoCusto->height() / 2));
        ASSERT_EQ(janela->ChkBxQuebrarObjetoCusto->isChecked(), marcada);
    }

    // Presses the preview button with the mouse.
    void clicaVisualiza()
    {
        QTest::mouseClick(janela->B_Visualiza, Qt::LeftButton, Qt::NoModifier,
                          janela->B_Visualiza->rect().center());
    }
    void TearDown() override
    {
        janela.reset();
        ui::setMessageInterceptor(interceptorAnterior);
        ui::setExceptionHandler(anterior);
        modulo.reset();
    }

    // The demo database the window works on: the small one of every test.
    virtual QString pasta() const { return DemoDatabase::folder(); }
    virtual const suite::DemoSummary& resumo() const { return DemoDatabase::summary(); }

    // Runs the report into a PDF file; true when it was written.
    bool executaPdf(const QString& nome = QStringLiteral("dre.pdf"))
    {
        arquivo = m_dir.filePath(nome);
        janela->setProperty("lirvaArquivoPdf", arquivo);
        janela->setProperty("lirvaRelatorioGravado", false);
        clicaVisualiza();
        return janela->property("lirvaRelatorioGravado").toBool();
    }

    std::vector<double> lista(int chave)
    {
        db::Query q;
        q.setSqlText("select numero from lirva.clausula_in where chave = :chave order by numero");
        q.setParamInteger("chave", chave);
        q.open();
        std::vector<double> out;
        for (q.first(); !q.eof(); q.next())
            out.push_back(q.field(0).asFloat());
        return out;
    }

    static QString textoPdf(const QString& arquivo)
    {
        EXPECT_TRUE(lirva::test::pdfChecks(arquivo));
        return lirva::test::pdfText(arquivo);
    }

    // Codes the demo user may see and the one kept from them.
    std::vector<double> visiveis()
    {
        std::vector<double> out;
        db::Query& q = janela->Q_Empresa;
        for (int r = 0; r < q.recordCount(); ++r)
            out.push_back(q.valueAt(r, 0).toDouble());
        return out;
    }

    // Checks the PDF of the given companies' year, with and without the
    // cost-object columns (RunReportTest.cpp).
    void verificaAnoDeDistribuidora(const QStringList& codigos);

    std::unique_ptr<session::TDataModule_Library> modulo;
    std::unique_ptr<TF_RDemonstrativoResultadoExercicio> janela;
    QStringList erros;
    QStringList mensagens;
    ui::ExceptionHandler anterior;
    ui::MessageInterceptor interceptorAnterior;
    QTemporaryDir m_dir;
    QString arquivo;
};

// The demo as the demo script runs it: the medium scale, company 1, its year.
class DemoMedioTest : public RunTest
{
protected:
    static const std::pair<QString, suite::DemoSummary>& medio()
    {
        static QTemporaryDir dir;
        static const std::pair<QString, suite::DemoSummary> feito = [] {
            const QString pasta = dir.filePath(QStringLiteral("medio"));
            suite::createDatabase(pasta.toStdString(), "ADMIN", "admin-pw");
            return std::make_pair(pasta, suite::fillDemo(pasta.toStdString(), "medium"));
        }();
        return feito;
    }
    QString pasta() const override { return medio().first; }
    const suite::DemoSummary& resumo() const override { return medio().second; }

public:
    static QString pastaMedio() { return medio().first; }
    static const suite::DemoSummary& resumoMedio() { return medio().second; }
};

} // namespace runtest
