#include "MsgBox.h"
#include <QApplication>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>

namespace ui {

static QString g_title = QStringLiteral("Tarquel");
static MessageHandler g_handler;
static InputHandler g_inputHandler;
static QPointer<QWidget> g_parent;

QString applicationTitle() { return g_title; }
void setApplicationTitle(const QString& title) { g_title = title; }
void setMessageParent(QWidget* parent) { g_parent = parent; }

MessageHandler setMessageHandler(MessageHandler handler)
{
    MessageHandler old = std::move(g_handler);
    g_handler = std::move(handler);
    return old;
}

InputHandler setInputHandler(InputHandler handler)
{
    InputHandler old = std::move(g_inputHandler);
    g_inputHandler = std::move(handler);
    return old;
}

// A box belongs to the window that asks: the modal window open at the moment,
// else the window of its own that is active, else the main window. A box over a modal window that belonged to the main
// window would have the window manager raise the main window with it, over
// the modal window whose question it is.
static QWidget* parentWidget()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // A window of its own at work (the report range) keeps its box: under the
    // main window the box would raise the main window over it.
    if (QWidget* active = QApplication::activeWindow(); active && g_parent && active != g_parent->window()
        && active->windowType() != Qt::Popup && active->windowType() != Qt::ToolTip)
        return active;
    if (g_parent)
        return g_parent;
    return QApplication::activeWindow();
}

namespace {

struct Answer {
    QMessageBox::StandardButton button;
    int result;
};

QList<Answer> answersOf(int buttons)
{
    switch (buttons) {
    case vbOKCancel: return { { QMessageBox::Ok, vbOK }, { QMessageBox::Cancel, vbCancel } };
    case vbAbortRetryIgnore:
        return { { QMessageBox::Abort, vbAbort }, { QMessageBox::Retry, vbRetry }, { QMessageBox::Ignore, vbIgnore } };
    case vbYesNoCancel: return { { QMessageBox::Yes, vbYes }, { QMessageBox::No, vbNo }, { QMessageBox::Cancel, vbCancel } };
    case vbYesNo: return { { QMessageBox::Yes, vbYes }, { QMessageBox::No, vbNo } };
    case vbRetryCancel: return { { QMessageBox::Retry, vbRetry }, { QMessageBox::Cancel, vbCancel } };
    default: return { { QMessageBox::Ok, vbOK } };
    }
}

// The width a title bar takes to show `title` whole: the title in a bold face
// of the window font (window managers draw titles bold), a fifth more for a
// wider face of the desktop's own, and the frame's icon and buttons beside it.
int titleBarWidth(const QString& title)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int text = QFontMetrics(bold).horizontalAdvance(title);
    constexpr int kIconAndButtons = 110;
    return text + text / 5 + kIconAndButtons;
}

} // namespace

std::unique_ptr<QMessageBox> messageBox(const Message& m, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(m.title);
    box->setText(m.text);
    switch (m.icon()) {
    case vbCritical: box->setIcon(QMessageBox::Critical); break;
    case vbQuestion: box->setIcon(QMessageBox::Question); break;
    case vbExclamation: box->setIcon(QMessageBox::Warning); break;
    case vbInformation: box->setIcon(QMessageBox::Information); break;
    default: break;
    }
    const QList<Answer> answers = answersOf(m.buttons());
    QMessageBox::StandardButtons all;
    for (const Answer& a : answers)
        all |= a.button;
    box->setStandardButtons(all);
    const int def = (m.style & vbDefaultButton3) ? 2 : (m.style & vbDefaultButton2) ? 1 : 0;
    if (def < answers.size())
        box->setDefaultButton(answers[def].button);
    // A short message makes a narrow box, whose title bar would cut its title:
    // the box sizes itself to its layout's least width, so the buttons' row
    // (which spans the box) asks for the title's.
    if (auto* buttons = box->findChild<QWidget*>(QStringLiteral("qt_msgbox_buttonbox"))) {
        int side = 0;
        if (QLayout* layout = box->layout()) {
            const QMargins margins = layout->contentsMargins();
            side = margins.left() + margins.right();
        }
        buttons->setMinimumWidth(qMax(buttons->minimumWidth(), titleBarWidth(m.title) - side));
    }
    return box;
}

int MsgBox(const QString& prompt, int style, const QString& title)
{
    Message m{ prompt, title.isEmpty() ? g_title : title, style };
    if (g_handler)
        return g_handler(m);

    std::unique_ptr<QMessageBox> box = messageBox(m, parentWidget());
    const QList<Answer> answers = answersOf(m.buttons());
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int r = box->exec();
    QApplication::restoreOverrideCursor();
    for (const Answer& a : answers)
        if (int(a.button) == r)
            return a.result;
    return answers.size() > 1 ? vbCancel : vbOK;
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText, bool password)
{
    Message m{ prompt, title.isEmpty() ? g_title : title, vbOKCancel };
    if (g_inputHandler)
        return g_inputHandler(m, defaultText);
    bool ok = false;
    const QString t = QInputDialog::getText(parentWidget(), m.title, prompt,
                                            password ? QLineEdit::Password : QLineEdit::Normal, defaultText, &ok);
    return ok ? t : QString();
}

} // namespace ui
