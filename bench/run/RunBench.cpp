// The income statement window's whole run on the medium demo data (a year of
// a distributor): the click on the preview button, the company and warehouse
// lists, the chain of statements, the layout, the preview window and the
// report's generation until the preview's viewer has its first page. The
// preview is then closed (which stops the generation) so the click returns.
//
// Reported, each the median of the iterations:
//   click_to_window_ms      the click until the preview window is shown
//   click_to_first_page_ms  the click until its viewer shows page 1
//   cancel_to_idle_ms       (Cancelamento) Esc pressed while the first
//                           statement runs until the statements have stopped
//                           and the window says so
//
// The window is driven as a user drives it: company 1 typed in the memo, the
// period 01/01/2024 to 31/12/2024, the cost-object box ticked or not, a click
// on the preview button. The database is built once per process in a
// temporary folder, outside every measure.
//
//   run_bench [--benchmark_...]      (QT_QPA_PLATFORM=offscreen when headless)

#include "framework/C_Print_Form5.h"
#include "framework/DateEdit.h"
#include "framework/U_Preview.h"
#include "platform/db/NameMatch.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/ExceptionHandler.h"
#include "platform/ui/MessageBox.h"
#include "reports/U_RDemonstrativoResultadoExercicio.h"
#include "reports/U_RDemonstrativoResultadoExercicioRun.h"
#include "session/U_Datamodule_Library.h"
#include "suite/DemoData.h"
#include "suite/EmbeddedServer.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace lirva;
using lirva::reports::TF_RDemonstrativoResultadoExercicio;

namespace {

// A preview left open this long means the run is stuck: it is closed and the
// iteration fails instead of hanging the program.
constexpr int LimiteMs = 120000;

struct Demo
{
    QTemporaryDir dir;
    std::string pasta;
    suite::DemoSummary resumo;
    double segundosCarga = 0;
};

Demo& demo()
{
    static Demo d = [] {
        Demo novo;
        // No user's settings file; the role password is the one the new
        // database keeps unless the environment sets one.
        setenv("LIRVA_SETTINGS", "/nonexistent/lirva.conf", 1);
        suite::registerEmbeddedServer();
        novo.pasta = novo.dir.filePath(QStringLiteral("demo")).toStdString();
        QElapsedTimer t;
        t.start();
        suite::createDatabase(novo.pasta, "ADMIN", "admin-pw");
        setenv("LIRVA_ROLE_PASSWORD", suite::rolePasswordSetting(novo.pasta).c_str(), 0);
        novo.resumo = suite::fillDemo(novo.pasta, "medium");
        novo.segundosCarga = double(t.nsecsElapsed()) / 1e9;
        return novo;
    }();
    return d;
}

double mediana(std::vector<double> valores)
{
    if (valores.empty())
        return 0;
    std::sort(valores.begin(), valores.end());
    const std::size_t meio = valores.size() / 2;
    return valores.size() % 2 ? valores[meio] : (valores[meio - 1] + valores[meio]) / 2;
}

// Watches the application for the preview window being shown and ties its
// viewer's first page to the clock of the current run; or, to measure a
// cancel, presses Esc while the statements run.
class Observador : public QObject
{
public:
    QElapsedTimer relogio;
    bool cancelar = false;
    qint64 previewNs = -1; // the preview shown
    qint64 primeiraPaginaNs = -1;
    qint64 escNs = -1;    // Esc pressed
    qint64 paradoNs = -1; // the statements stopped

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && previewNs < 0)
            if (auto* preview = qobject_cast<framework::TF_Preview*>(watched)) {
                previewNs = relogio.nsecsElapsed();
                if (cancelar)
                    cancela(preview);
                else
                    observa(preview);
            }
        return QObject::eventFilter(watched, event);
    }

private:
    void cancela(framework::TF_Preview* preview)
    {
        // Esc once the first statement has been running a while, as a
        // person who changes their mind does.
        QPointer<framework::TF_Preview> guardado(preview);
        QTimer::singleShot(150, guardado, [this, guardado] {
            if (!guardado->preparing()) {
                guardado->close();
                return;
            }
            escNs = relogio.nsecsElapsed();
            QTest::keyClick(guardado, Qt::Key_Escape);
            auto* espera = new QTimer(guardado);
            espera->setInterval(1);
            connect(espera, &QTimer::timeout, guardado, [this, guardado, espera] {
                if (guardado->preparing())
                    return;
                espera->stop();
                paradoNs = relogio.nsecsElapsed();
                guardado->close();
            });
            espera->start();
        });
    }

    void observa(framework::TF_Preview* preview)
    {
        // The show event comes before the preview starts generating, so the
        // first page cannot be missed.
        QPointer<framework::TF_Preview> guardado(preview);
        connect(preview->ppViewer1, &report::ReportViewer::pageChanged, preview,
                [this, guardado](int pagina) {
                    if (pagina < 1 || primeiraPaginaNs >= 0)
                        return;
                    primeiraPaginaNs = relogio.nsecsElapsed();
                    // Closed once the viewer is back in its own loop.
                    QTimer::singleShot(0, guardado, [guardado] {
                        if (guardado)
                            guardado->close();
                    });
                });
    }
};

void Execucao(benchmark::State& state)
{
    const bool quebrar = state.range(0) != 0;
    Demo& d = demo();

    // The data module opens "Data_Base" by itself as the demo user and sets
    // the session up (role, national settings, current company).
    db::ParamList params = session::TDataModule_Library::designedParams();
    for (const auto& [nome, valor] :
         suite::connectionParams(d.pasta, suite::demoUserName(), suite::demoPasswordSetting()))
        for (auto& p : params)
            if (db::sameName(p.first, nome))
                p.second = valor;
    auto modulo = std::make_unique<session::TDataModule_Library>();
    modulo->Database1.setParams(params);

    QStringList erros;
    QStringList mensagens;
    const ui::ExceptionHandler anterior =
        ui::setExceptionHandler([&](std::exception_ptr e) { erros << ui::exceptionText(e); });
    const ui::MessageInterceptor interceptorAnterior =
        ui::setMessageInterceptor([&](const ui::MessageRequest& r) {
            mensagens << r.text;
            return ui::MsgButton::OK;
        });

    auto janela = std::make_unique<TF_RDemonstrativoResultadoExercicio>();
    janela->show();
    QApplication::setActiveWindow(janela.get());
    if (!QTest::qWaitForWindowActive(janela.get()) || !janela->Q_Empresa.active()) {
        state.SkipWithError(
            ("the window did not open: " + erros.join(u'\n').toStdString()).c_str());
        janela.reset();
        ui::setMessageInterceptor(interceptorAnterior);
        ui::setExceptionHandler(anterior);
        return;
    }
    janela->Edt_DataInicial->setDate(QDate(2024, 1, 1));
    janela->Edt_DataFinal->setDate(QDate(2024, 12, 31));
    janela->MemoEmpresa->setPlainText(QStringLiteral("1"));
    janela->ChkBxQuebrarObjetoCusto->setChecked(quebrar);

    Observador observador;
    qApp->installEventFilter(&observador);

    const bool cancelar = state.range(1) != 0;
    observador.cancelar = cancelar;
    std::vector<double> janelaMs, paginaMs, cancelamentoMs;
    double totalMs = 0;
    for (auto _ : state) {
        observador.previewNs = -1;
        observador.primeiraPaginaNs = -1;
        observador.escNs = -1;
        observador.paradoNs = -1;
        erros.clear();
        mensagens.clear();
        QTimer limite;
        limite.setSingleShot(true);
        QObject::connect(&limite, &QTimer::timeout, [] {
            if (F_Preview)
                F_Preview->close();
        });
        limite.start(LimiteMs);

        observador.relogio.start();
        janela->B_Visualiza->click();
        const qint64 fimNs = observador.relogio.nsecsElapsed();
        limite.stop();

        const qint64 fimDaMedidaNs = cancelar ? observador.paradoNs : observador.primeiraPaginaNs;
        if (fimDaMedidaNs < 0) {
            const QString motivo = !erros.isEmpty()       ? erros.join(u'\n')
                                   : !mensagens.isEmpty() ? mensagens.join(u'\n')
                                   : cancelar ? QStringLiteral("the statements ended before Esc")
                                              : QStringLiteral("no first page");
            state.SkipWithError(motivo.toStdString().c_str());
            break;
        }
        state.SetIterationTime(double(fimDaMedidaNs) / 1e9);
        totalMs += double(fimNs) / 1e6;
        janelaMs.push_back(double(observador.previewNs) / 1e6);
        if (cancelar)
            cancelamentoMs.push_back(double(observador.paradoNs - observador.escNs) / 1e6);
        else
            paginaMs.push_back(double(observador.primeiraPaginaNs) / 1e6);
    }
    qApp->removeEventFilter(&observador);

    if (state.iterations() > 0 && !state.error_occurred()) {
        reports::DemonstrativoExecucao& e = *janela->Execucao;
        state.counters["click_to_window_ms"] = mediana(janelaMs);
        if (cancelar)
            state.counters["cancel_to_idle_ms"] = mediana(cancelamentoMs);
        else
            state.counters["click_to_first_page_ms"] = mediana(paginaMs);
        state.counters["click_returned_ms"] = totalMs / double(state.iterations());
        if (!cancelar) {
            state.counters["rows_relatorio"] = e.Qr_Relatorio.recordCount();
            state.counters["rows_despesa"] = e.Qr_DespesaContabil.recordCount();
            state.counters["rows_lucro_bruto"] = e.Qr_LucroBrutoAtualizado.recordCount();
            state.counters["rows_lucro_liquido"] = e.Qr_LucroLiquido.recordCount();
        }
    }

    janela.reset();
    ui::setMessageInterceptor(interceptorAnterior);
    ui::setExceptionHandler(anterior);
    modulo.reset();
}

BENCHMARK(Execucao)
    ->ArgNames({"quebrar_objeto_custo", "cancelar"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int qtArgc = 1;
    static char name[] = "run_bench";
    static char* qtArgv[] = {name, nullptr};
    QApplication app(qtArgc, qtArgv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const Demo& d = demo();
    std::fprintf(stderr, "medium demo data: %lld rows (%lld movement rows), built in %.1f s\n",
                 d.resumo.rows, d.resumo.movementRows, d.segundosCarga);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
