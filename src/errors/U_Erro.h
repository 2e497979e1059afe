#pragma once
// The error dialog: the one place where every exception that escapes an
// event handler of the library's windows ends (Translate, installed by
// DBSync as the application's exception handler). It shows the user message
// the server keeps for the error text, never the raw text, which stays
// available for copying.

#include <QDialog>
#include <QString>

#include <exception>

class QLabel;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;

namespace lirva::errors {

class TF_Erro : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Erro(QWidget* parent = nullptr);
    ~TF_Erro() override;

    // Handles one unhandled exception: looks up the server's message for its
    // text and shows it. A failure of the look-up leaves this method. A failed
    // accounting posting (the text holds "CTB_ONLINE") lists the posting's
    // inconsistencies instead.
    void Translate(QObject* Sender, std::exception_ptr E);

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

    // Components, in declaration order.
    QLabel* Image1;
    // OK: the default button, so Enter closes the dialog wherever the focus is.
    QPushButton* SpeedButton1;
    // Copies the shown and the technical message for a support request.
    QPushButton* B_CopiarInformacoes;
    QLabel* Image2;
    QPlainTextEdit* Memo1;
    QMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;
    QAction* Fechar1;

    const QString& mensagemTecnica() const { return sMensagemTecnica; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    // The message branch: the server's message for the text, shown modally.
    void MostraMensagem(const QString& message);
    // The posting branch: the server writes the inconsistencies, the window
    // lists them when there are any, and the package and the table are
    // cleared afterwards, also when a step failed; a failure is then shown
    // once, as any other error.
    void ProcessaInconsistencias();

    QString sMensagemTecnica;
};

// The library's one error dialog (created at load, destroyed by LibExit).
extern TF_Erro* F_Erro;

} // namespace lirva::errors
