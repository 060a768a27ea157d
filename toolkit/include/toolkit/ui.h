// Small helpers every window of the program uses: twips, design colours and fonts, the
// pointing-hand cursor, letting the event loop run once, and message boxes titled "Pelvora"
// (with a hook for tests). Qt Widgets only; nothing here knows the data files.
#pragma once

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <functional>

namespace toolkit {

constexpr int kTwipsPerPixel = 15;
inline int Px(double twips) { return qRound(twips / kTwipsPerPixel); }
// Places w at (left, top) with (width x height), all in twips.
void PlaceTwips(QWidget* w, int left, int top, int width, int height);

namespace colour {
inline const QColor kYellow{255, 255, 0};
inline const QColor kGreen{0, 255, 0};
inline const QColor kCyan{0, 255, 255};
inline const QColor kWhite{255, 255, 255};
inline const QColor kRed{255, 0, 0};
inline const QColor kKeyGrey{224, 224, 224};
inline const QColor kPanelDarkRed{128, 0, 0};
// The text of a disabled box or button: plainly grey, yet readable at 4.5:1 or better on
// white (7.0:1), yellow (6.5:1) and green (5.1:1).
inline const QColor kDisabledText{89, 89, 89};
}  // namespace colour

// The point size of the main window's font, which the screens' boxes and labels show.
constexpr int kScreenFontPoints = 24;
// The least height of a button a finger taps on the touch screen, in pixels.
constexpr int kTouchButtonHeight = 56;

// "Times New Roman" at `points`, bold as given (character set 162 is implied: Qt fonts
// cover Turkish).
QFont DesignFont(int points, bool bold = false);
// Back colour of any widget (buttons drawn in the graphical style, labels, panels).
void SetBackColor(QWidget* w, const QColor& c);
QColor BackColor(const QWidget* w);
// The 32x32 pointing-hand cursor, hot spot at column 5 of row 0.
const QCursor& PointingHandCursor();

// Processes pending events once (the platform's "let the event loop run").
void LetEventLoopRunOnce();

// Shows a message box titled "Pelvora" in the screens' font, with one "Tamam" button sized
// for a finger. Tests install a hook that records the text instead (and returns at once).
void ShowMessage(QWidget* parent, const QString& text);
using MessageHook = std::function<void(const QString& text)>;
void SetMessageHook(MessageHook hook);  // empty hook: real message boxes again

// Asks a question in the same kind of box with "Evet" and "Hayır" buttons sized for a finger;
// true for "Evet". Closing the box answers "Hayır". Tests install a hook that answers.
bool AskYesNo(QWidget* parent, const QString& question);
using QuestionHook = std::function<bool(const QString& question)>;
void SetQuestionHook(QuestionHook hook);  // empty hook: real boxes again

}  // namespace toolkit
