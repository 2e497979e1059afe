#pragma once
// The dialog window of the framework (form F_Single_Form5): the tool-bar
// frame plus the close button, Esc closing the window from anywhere (the
// context menu's short-cut) and the Enter key moving to the next control.

#include "framework/C_Global_Form5.h"

class QAction;
class QKeyEvent;
class QMenu;
class QToolButton;

class TF_Single_Form5 : public TF_Global_Form5
{
    Q_OBJECT

public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);
    ~TF_Single_Form5() override;

    QToolButton* B_Sair = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QAction* Sair1 = nullptr;

    // Published handlers.
    virtual void FormCreate(QObject* Sender);
    virtual void FormShow(QObject* Sender);
    virtual void FormDestroy(QObject* Sender);
    // The Enter-key convention; true when the key was consumed.
    virtual bool FormKeyPress(QWidget* Sender, QKeyEvent* Key);
    virtual void B_SairClick(QObject* Sender);
    // Presses B_Sair: whatever handler it carries runs.
    void Sair1Click(QObject* Sender);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_criado = false;
};
