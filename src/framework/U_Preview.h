#pragma once
// TF_Preview: shows a laid-out report on screen page by page; the user moves
// through the pages, zooms and prints. The caller creates the window, hands
// the report to Execute, which shows the window modally and returns when the
// user closes it, and releases the window afterwards. The window does not
// own the report.
//
// The pages are generated once per showing, when the page box first takes
// the focus (it is the first control in tab order), not by Execute.
//
// A report whose data is still to be fetched (ExecuteAfter) opens the window
// at once: the preparation (the report's statements) runs on a worker thread
// while the status line tells its progress ("Executando consultas… 2 de 4");
// the pages come when it has ended. Esc or "Cancelar" meanwhile stops it
// (the running statement too): the window stays, says so, and Esc closes it.
//
// The window's texts take the language in force when it is made (a preview
// lives as long as one showing).

#include <QDialog>

#include <exception>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;

namespace lirva::report {
class Report;
class ReportViewer;
} // namespace lirva::report

namespace lirva::framework {

class TBarraPesquisa;
class TNumEdit;

class TF_Preview : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Preview(QWidget* owner = nullptr);
    ~TF_Preview() override;

    // Attaches the report to the viewer and shows the window modally.
    void Execute(report::Report* report);

    // What must run before the pages can be made.
    struct Preparacao
    {
        // The steps it will report, for the progress line's first showing.
        int passos = 0;
        // On the worker thread, which owns the connection until it returns:
        // nothing else may use the connection meanwhile, the GUI thread
        // neither. It calls progresso(step, steps) as each step begins.
        std::function<void(const std::function<void(int, int)>& progresso)> executa;
        // On the GUI thread while executa runs: stops its running statement
        // (called again every 50 ms until executa returns, since a request
        // may come before the statement reaches the server).
        std::function<void()> cancela;
        // On the GUI thread after executa returned: true to make the pages,
        // false when there is nothing to show (it told the user why) and
        // the window closes.
        std::function<bool()> conclui;
        // On the GUI thread after executa failed or was cancelled: undoes
        // what it left half-done.
        std::function<void()> desfaz;
    };
    // Shows the window at once and runs the preparation meanwhile; then as
    // Execute. A failure of the preparation closes the window and is
    // thrown from here; a cancelled one is not a failure.
    void ExecuteAfter(report::Report* report, Preparacao preparacao);
    // The preparation is under way (the worker thread runs).
    bool preparing() const { return m_worker != nullptr; }
    // The user stopped the preparation.
    bool cancelled() const { return m_cancelado; }
    // Stops the preparation (Esc, "Cancelar"); nothing when none runs.
    void cancelaPreparacao();
    // The progress line: "Executando consultas… 2 de 4", in the language in force.
    static QString textoProgresso(int passo, int passos);
    // The first step of Execute alone, for callers that show the window themselves.
    void attachReport(report::Report* report);

    // Writes the workbook that "Excel" of the export dialog saves (the
    // report's data as a workbook); without it, "Excel" ends with the
    // export's error message.
    std::function<void(const QString& caminho)> EscrevePlanilha;

    // Opens the rows behind a figure of the report (its drill key), over
    // this window; without it, figures do not open.
    std::function<void(const QString& chave)> AbreDetalhe;

    // The report has been generated into the viewer since the window was shown.
    bool executed() const { return Executed; }

    void setVisible(bool visible) override;

    // Components.
    QFrame* ToolBar1;
    QToolButton* B_Sair;
    QToolButton* B_Imprime;
    // Opens the export dialog for the report on screen.
    QToolButton* B_Exportar;
    QFrame* Panel2;
    QLabel* Label_Paginacao;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    TNumEdit* NumEdit1;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;
    QFrame* Panel3;
    QLabel* Label_Zoom;
    // Beside the page box: "/ N", the number of pages.
    QLabel* lblTotalPaginas;
    QComboBox* AdrockComboBox1;
    report::ReportViewer* ppViewer1;
    // Search across the pages (Ctrl+F), under the pages; hidden until asked.
    TBarraPesquisa* BarraPesquisa;
    QFrame* Panel1;
    QLabel* L_Status;
    // Stops the preparation; shown only while it runs.
    QPushButton* B_Cancelar;
    QMenu* PopupMenu1;
    QAction* Imprime1;
    QAction* Exportar1; // Ctrl+E
    QAction* Irparapgina1;
    QAction* Zoom1;
    QAction* Sair1;
    QAction* Pesquisar1;          // Ctrl+F
    QAction* ProximaOcorrencia1;  // F3
    QAction* OcorrenciaAnterior1; // Shift+F3
    QAction* AmpliaZoom;          // Ctrl+plus
    QAction* ReduzZoom;           // Ctrl+minus

    // Handlers.
    void FormShow();
    void NumEdit1Enter();
    void NumEdit1Exit();
    void NumEdit1KeyDown(int key, Qt::KeyboardModifiers shift);
    void ppViewer1PageChange();
    void ppViewer1StatusChange();
    void AdrockComboBox1Change();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void B_ImprimeClick();
    void B_ExportarClick();
    void Exportar1Click();
    void B_SairClick();
    void Imprime1Click();
    void Irparapgina1Click();
    void Zoom1Click();
    void Sair1Click();

protected:
    void showEvent(QShowEvent* event) override;
    // A window closed while its preparation runs cancels it and waits for it.
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createComponents();
    void bindHandlers();
    // The viewer's bottom scroll position: range less the visible height.
    int bottomPosition() const;
    // The zoom list's entries as designed; a step's percentage may follow.
    static constexpr int NumeroEntradasZoom = 9;
    void mostraZoom();
    // The tool bar's width with the big buttons' texts shown.
    int larguraBarraCompleta() const;

    class Trabalhador;
    // The worker's end, on the GUI thread.
    void preparacaoTerminou(std::exception_ptr erro);
    void mostraProgresso(int passo, int passos);
    void esperaPreparacao();

    bool Executed = false;
    Preparacao m_preparacao;
    std::unique_ptr<Trabalhador> m_worker;
    QTimer* m_repeteCancelamento = nullptr;
    bool m_cancelado = false;
    // The preparation's failure, thrown by ExecuteAfter once the window closed.
    std::exception_ptr m_erroPreparacao;
    report::Report* m_report = nullptr;
    // A generation has been tried since the window was shown (the fallback of
    // showEvent must not repeat a failed one).
    bool m_generationTried = false;
};

} // namespace lirva::framework
