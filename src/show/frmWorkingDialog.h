#pragma once

#include "show/WindowRegistry.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;

namespace quill {

// What the please-wait box and the progress window share: a window that only tells. One
// line of white text on the desk's dark grey, shown over the other windows by the caller
// before a long piece of work and unloaded after it. The work keeps the desk's thread busy,
// so every change is painted at once; neither window takes the keys from the window the
// operator works in.
class WorkingWindow : public QWidget {
    Q_OBJECT
public:
    // Puts the text up and paints it at once.
    void setCaption(const QString &text);
    // Shows the window over the others with the text painted.
    void showWorking(const QString &text);
    // Closes the window; the next one shown starts from its design text.
    void unload();

    QLabel *Label1 = nullptr;

signals:
    // Each text put up, as it is painted.
    void captionShown(const QString &text);

protected:
    // sizeTwips is the window's designed size; flags its frame.
    WorkingWindow(const QString &name, const QString &designText, QSize sizeTwips, Qt::WindowFlags flags);
    // What else of the window goes back to its design state when it is unloaded.
    virtual void backToDesign() { }
    void paintNow();

private:
    QString designText_;
};

// The one window of class W: made on first use, dropped with the desk's other windows;
// isShown() asks without making one.
template<class W> class OneWorkingWindow : public WorkingWindow {
public:
    static W &instance()
    {
        QPointer<W> &window = loaded();
        if (!window) {
            window = new W();
            registerWindow(window);
        }
        return *window;
    }
    static bool isShown() { return loaded() && loaded()->isVisible(); }
    // Unloads the window when it is up; makes none.
    static void unloadIfShown()
    {
        if (isShown())
            loaded()->unload();
    }

protected:
    using WorkingWindow::WorkingWindow;

private:
    static QPointer<W> &loaded()
    {
        static QPointer<W> window;
        return window;
    }
};

// The please-wait box: one line of text in the middle of the screen while a long piece of
// work keeps the desk busy (removing a fixture, regenerating the palettes, a backup). The
// caller shows it before the work and unloads it after.
class frmWorkingDialog : public OneWorkingWindow<frmWorkingDialog> {
    Q_OBJECT
public:
    frmWorkingDialog();

    static inline const QString kDefaultText = QStringLiteral("Working....... Please Wait.");

    // The box is up with text while this lives and goes when it does, however the work
    // ends; close() takes it away before then (before the work's answer is shown, which the
    // box, kept on top, would cover).
    class UpWhile {
    public:
        explicit UpWhile(const QString &text);
        ~UpWhile();
        UpWhile(const UpWhile &) = delete;
        UpWhile &operator=(const UpWhile &) = delete;
        void close();

    private:
        bool up_ = true;
    };
};

} // namespace quill
