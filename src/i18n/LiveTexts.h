// Texts that follow a switch of the interface language in windows already open: a text
// given here by its key is shown in the current language now and again after every
// switch, for as long as its widget lives.
#pragma once

#include <QString>
#include <functional>

class QObject;

namespace qv {

enum class TLiveText { Text, ToolTip, Placeholder, Title };

// Sets the widget's text of that kind to Tr(key), now and after every switch. Text is a
// label's, a button's or a line edit's text, else a group box's or a window's title; Title
// is always the window title.
void SetLiveText(QObject *widget, const QString &key, TLiveText kind = TLiveText::Text);

// Calls apply after every switch of the language while owner lives, for texts made of
// several parts or that follow a state (a status line, a tab caption).
void OnLanguageSwitch(QObject *owner, std::function<void()> apply);

// Applies every live text again; the language manager calls it after each switch.
void RetranslateLiveTexts();

} // namespace qv
