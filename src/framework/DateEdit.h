#pragma once
// TDateEdit: the date box of the report windows. It may be empty, and a date
// is typed as a person writes it: the mask "__/__/____" takes the eight
// digits, with or without the slashes; Backspace and Delete blank digits;
// selecting all and deleting makes the box empty again. The calendar
// drop-down (the button at the right, F4 or Alt+Down) opens on the typed date,
// or on today when the box is empty, in the language of the user.
//
// A day or a month typed with one digit and closed with its slash counts as
// that day or month ("1/1/2024" is 01/01/2024); the year always takes four
// digits, so "1/1/24" is an incomplete date, as the century is not guessed.
// Leaving the box (Tab, Enter in a report window, a click elsewhere) with an
// incomplete or impossible date (31/02/2024) is refused with a message and
// the box keeps the focus; losing the focus to another window or to the
// calendar is not leaving the box.

#include <QCalendarWidget>
#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QString>

class QAction;

namespace lirva::framework {

class TDateEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QDate date READ date WRITE setDate NOTIFY dateChanged USER true)

public:
    enum class Estado { Vazia, Data, Incompleta, Impossivel };

    explicit TDateEdit(QWidget* parent = nullptr);
    ~TDateEdit() override;

    // The typed date; null when the box is empty or holds no whole date.
    QDate date() const;
    // A null date empties the box.
    void setDate(const QDate& date);
    // "dd/mm/yyyy", or empty when the box holds no date.
    QString dateText() const;
    Estado estado() const;
    bool isEmpty() const { return estado() == Estado::Vazia; }

    // Checks the text as leaving the box does. An empty box or a date is
    // accepted (the date then shows in full); anything else takes the focus
    // back and shows why, unless repeatMessage is false and the box already
    // told the user about this very text. True when accepted.
    bool aceitaTexto(bool repeatMessage = true);

    // The message for the current text; empty when it is accepted.
    QString mensagemRecusa() const;

    // Opens the calendar drop-down; the open one while shown, else null.
    void abreCalendario();
    QCalendarWidget* calendario() const;
    QAction* acaoCalendario() const { return m_acaoCalendario; }

signals:
    void dateChanged(const QDate& date);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void mostraMascara(bool mostra);
    void textoMudou();
    void escolheNoCalendario(const QDate& date);

    QAction* m_acaoCalendario = nullptr;
    QPointer<QCalendarWidget> m_calendario;
    QDate m_ultimaData;
    bool m_focado = false;
    bool m_recusaMostrada = false;
};

} // namespace lirva::framework
