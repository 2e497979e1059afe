#pragma once
// The report window base (form F_Print_Form5): a white tool bar with the
// preview, print and close buttons over the report's own inputs, which a
// derived window places in Panel_Cliente.
//
// What a derived window gets:
// - the tool bar, its texts and their Spanish and English translations;
// - the click guard around its two report handlers: the focused control is
//   left first (so its pending edit is committed), and while either handler
//   runs, a click on either button is dropped without a message;
// - the Enter key moving to the next control (memos keep it, grids move one
//   column to the right);
// - B_Sair closing the window, the printer set-up dialog and Preview.
//
// Buttons carry a click slot, as the toolkit's speed buttons did: the base
// binds B_VisualizaClick to B_Visualiza and B_ImprimeClick to B_Imprime
// (both virtual, so a derived method of the same name takes their place) and
// a derived window may bind any handler with setOnClick() before the window
// is first shown. FormCreate, run once just before the first show, saves
// those slots and puts the guard in their place; a handler bound afterwards
// replaces the guard instead of being guarded.

#include "framework/Exportacao.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QAbstractButton;
class QAction;
class QFrame;
class QKeyEvent;
class QPrinter;
class QToolBar;
class QToolButton;

namespace lirva::ui {
class KeyPreview;
}
namespace lirva::framework {
class TF_Preview;
}

// The preview window while one is shown by a report window (F_Preview).
extern lirva::framework::TF_Preview* F_Preview;

class TF_Print_Form5 : public QDialog
{
    Q_OBJECT

public:
    // A click slot: the handler and, through the capture, its object.
    using NotifyEvent = std::function<void(QObject* Sender)>;

    explicit TF_Print_Form5(QWidget* parent = nullptr);
    ~TF_Print_Form5() override;

    // The click slot of one of the window's buttons.
    NotifyEvent onClick(QAbstractButton* button) const;
    void setOnClick(QAbstractButton* button, NotifyEvent handler);

    // Shows Report in a new preview window owned by the application and
    // releases that window afterwards, also when the report fails.
    void Preview(QObject* Sender, lirva::report::Report& Report);

    // The exports (Exportacao), run by this window's own export service:
    // messages and the progress box over this window, and a spreadsheet
    // writer kept between the exports of this window.
    void exportar_excel2(lirva::db::Query& Q_Registro, const QString& caminho);
    void exportar_excel_filtro_fields(lirva::db::Query& Q_Registro, const QString& pFields,
                                      const QString& caminho);
    void exportar_excel(lirva::db::Query& Q_Registro, const QString& caminho,
                        int NumeroTotalColunas);
    void exportar_csv_filtro_fields(lirva::db::Query& DataSet, const QString& caminho,
                                    const QString& pJsonArrayStr);
    void exportar_pdf(lirva::report::Report& ppRelatorio, const QString& caminho);
    using EscritaPlanilha = lirva::framework::Exportacao::EscritaPlanilha;
    void exportar_planilha(const EscritaPlanilha& escreve, const QString& caminho);

    // The export dialog for a query and a report; `planilha`, when given,
    // writes the workbook in place of the query's rows.
    void exportar_relatorio(lirva::db::Query* Q_Registro, lirva::report::Report* ppRelatorio,
                            int NumeroTotalColunas, EscritaPlanilha planilha = {});

    using AbridoresPlanilha = lirva::framework::Exportacao::AbridoresPlanilha;
    static AbridoresPlanilha setAbridoresPlanilha(AbridoresPlanilha abridores)
    {
        return lirva::framework::Exportacao::setAbridoresPlanilha(std::move(abridores));
    }

    lirva::xlsx::Workbook& XLS() { return m_exportacao.XLS(); }

    // For derived windows and the exports; the base neither reads nor writes them.
    lirva::db::Query* MainTable = nullptr;
    lirva::report::Report* ppRelatorio = nullptr;
    int QuantidadeColunas = 0;
    int forma_exportar = 0;
    QString caminho;

    // Components.
    QWidget* Panel_ToolBar = nullptr;
    QWidget* Panel_TopToolBar = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QFrame* Bevel_Panel = nullptr;
    QToolButton* B_Visualiza = nullptr;
    QToolButton* B_Imprime = nullptr;
    QToolButton* B_Exportar = nullptr;
    QToolButton* B_Envia = nullptr;
    QToolButton* B_Sair = nullptr;
    QAction* ToolButton1 = nullptr; // the divider after the last button
    // The area under the tool bar that holds the report's inputs.
    QWidget* Panel_Cliente = nullptr;

    // Published handlers.
    // Installs the button guard; runs once (later calls do nothing). A
    // derived creation handler calls this one first.
    virtual void FormCreate(QObject* Sender);
    // Nothing here; a derived show handler calls it first.
    virtual void FormShow(QObject* Sender);
    // The Enter-key convention; true when the key was consumed.
    virtual bool FormKeyPress(QWidget* Sender, QKeyEvent* Key);
    virtual void B_VisualizaClick(QObject* Sender);
    virtual void B_ImprimeClick(QObject* Sender);
    void B_SairClick(QObject* Sender);
    void ToolButton6Click(QObject* Sender);
    // The printer set-up dialog; nothing is read back from it.
    void B_ConfiguraClick(QObject* Sender);

    // True while a guarded report handler runs.
    bool botaoClicado() const { return BotaoClicado; }

protected:
    void setVisible(bool visible) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Sets the translatable texts in the active language; a derived window
    // calls it first and then sets its own caption and texts.
    virtual void retranslateUi();

private:
    void ExecutaVisualizaFilho(QObject* Sender);
    void ExecutaImprimeFilho(QObject* Sender);
    void executaFilho(QObject* Sender, const NotifyEvent& filho);
    QToolButton* criaBotao(const char* nome, QAction** acao = nullptr);
    void clicado(QAbstractButton* button);

    bool BotaoClicado = false;
    bool m_formCreateRan = false;
    NotifyEvent EventoVisualizaFilho;
    NotifyEvent EventoImprimeFilho;
    std::map<QAbstractButton*, NotifyEvent> m_onClick;
    QAction* m_acaoExportar = nullptr;
    QAction* m_acaoEnvia = nullptr;
    std::unique_ptr<QPrinter> m_printer; // the set-up of PrintDialog1
    lirva::ui::KeyPreview* m_keyPreview = nullptr;
    lirva::framework::Exportacao m_exportacao{this};
};
