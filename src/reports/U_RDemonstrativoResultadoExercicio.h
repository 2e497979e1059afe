#pragma once
// The parameters window of the income statement, "Demonstrativo do Resultado
// do Exercício": the period, the companies (typed one per line or picked with
// the company lookup), the cost-object break-down and the comparison with
// the same period a year earlier. Created per call by the
// exported entry point, modal or not.

#include "framework/C_Print_Form5.h"
#include "platform/db/Query.h"

#include <memory>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace lirva::framework {
class TDateEdit;
}

namespace lirva::reports {

class DemonstrativoExecucao;

class TF_RDemonstrativoResultadoExercicio : public TF_Print_Form5
{
    Q_OBJECT

public:
    explicit TF_RDemonstrativoResultadoExercicio(QWidget* parent = nullptr);
    ~TF_RDemonstrativoResultadoExercicio() override;

    // Opens the company statement; it stays open on its first row for the
    // life of the window.
    void FormShow(QObject* Sender) override;
    // The run, bound to the preview and the print buttons.
    void B_VisualizaClick(QObject* Sender) override;
    // Appends the company picked in the company lookup to the memo.
    void b_filialClick(QObject* Sender);

    // The text of one of the window's statements (":/reports/<name>.sql") as
    // its lines.
    static std::vector<std::string> statementLines(const QString& name);

    // Controls of the parameters area (in Panel_Cliente), in tab order.
    QLabel* lblPeriodo;
    framework::TDateEdit* Edt_DataInicial;
    framework::TDateEdit* Edt_DataFinal;
    QLabel* lblEmpresa;
    QPlainTextEdit* MemoEmpresa;
    QToolButton* b_filial;
    // Beside the memo, line by line: the company of each typed code.
    QPlainTextEdit* MemoNomesEmpresas;
    QCheckBox* ChkBxQuebrarObjetoCusto;
    // The statement beside the same period a year earlier (a comparison
    // page after the statement, a "Comparativo" worksheet).
    QCheckBox* ChkBxCompararAnoAnterior;

    // Companies the user may see: code, description, legal name.
    db::Query Q_Empresa;
    // The other statements, the report and the run
    // (U_RDemonstrativoResultadoExercicioRun.h), deleted in the run's unit.
    struct FimDaExecucao
    {
        void operator()(DemonstrativoExecucao* execucao) const;
    };
    std::unique_ptr<DemonstrativoExecucao, FimDaExecucao> Execucao;

protected:
    void retranslateUi() override;
    // F4 and Alt+Down in the company box open the company lookup, as they
    // open the calendar of a date box.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Defined with the run they hand over to: creates it and names the
    // typed companies whenever the memo changes; names them now (nothing
    // before the run exists).
    void criaExecucao();
    void nomeiaEmpresas();
};

} // namespace lirva::reports
