#pragma once
#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;

namespace hisdb { class DamageCheckProgress; }

// What start-up shows while it checks every page of the data folder's files
// after an unclean end: why it does so, a bar over every page of every file,
// how many files are checked and, for each file under way, its page. The
// check runs on threads of its own, so the notice is painted at once and can
// be moved while it runs. The program starts, or says what the check found,
// when it ends; closing the notice asks whether to stop the check and end the
// program (the next start checks again).
class DamageCheckNotice : public QWidget {
    Q_OBJECT
public:
    DamageCheckNotice(const QString& text, hisdb::DamageCheckProgress& progress);

    QLabel* lblNotice;
    QProgressBar* pbrCheck;
    QLabel* lblFiles; // "3 of 10 files checked"
    QLabel* lblPages; // a line for each file under way, with its page

    // Shows the progress as it stands (done by a timer while the notice is shown).
    void refresh();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    hisdb::DamageCheckProgress& m_progress;
    QTimer m_refresh;
};

// Runs `check` on a thread of its own while the notice is shown, serving the
// program's events (nothing of the program but the notice runs meanwhile);
// returns when it has ended. The notice is closed then.
void runShowingNotice(DamageCheckNotice& notice, const std::function<void()>& check);
