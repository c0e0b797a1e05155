#pragma once
#include <QString>
#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

namespace ui {

// Buttons, icons and answers of a message box, with the classic values so that a
// style reads as the windows write it: vbYesNo + vbQuestion.
enum MsgBoxStyle : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// The title a box carries when it has none of its own.
QString applicationTitle();
void setApplicationTitle(const QString& title);

struct Message {
    QString text;
    QString title;   // the title shown (the application title when none was given)
    int style = 0;   // buttons + icon + default button
    int buttons() const { return style & 0x0f; }
    int icon() const { return style & 0x70; }
};

// The box that shows `m` (not yet shown): its title, text, icon and buttons,
// and a width that keeps the title whole in the window's title bar.
std::unique_ptr<QMessageBox> messageBox(const Message& m, QWidget* parent = nullptr);

// Shows a message box; every message of the program passes here.
int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());

// Asks for a line of text; returns "" when cancelled (as the classic input box does).
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString(),
                 bool password = false);

// Tests replace the real boxes: the handler sees each message and returns the answer.
using MessageHandler = std::function<int(const Message&)>;
using InputHandler = std::function<QString(const Message&, const QString& defaultText)>;
MessageHandler setMessageHandler(MessageHandler handler); // returns the previous one
InputHandler setInputHandler(InputHandler handler);

// The window that message boxes belong to (the main window once it exists).
void setMessageParent(QWidget* parent);

} // namespace ui
