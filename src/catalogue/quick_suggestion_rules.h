#pragma once

#include <QtGlobal>

// The rules of the quick-search suggestions, apart from the widgets that follow them.

// Minimum length of the box's text for suggestions.
inline constexpr int kSuggestionMinimumLength = 3;

// The trigger, taken for every key typed into the box (Backspace included) with the length of
// the box's text before the key: true when that length plus one reaches the minimum and
// suggestions ("Yönlendir") are on: start the deferred suggestion query and show the panel.
// False: hide the panel and close the suggestions.
bool quick_suggestion_triggered(qsizetype lengthBeforeKey, bool suggestionsOn);

// What the suggestion panel does on key up and when the box is entered or left.
enum class SuggestionPanelChange
{
    Keep,
    Show,
    Hide
};
// `focused`: the box or the suggestion grid has the focus; `textLength`: the box's untrimmed
// text length; `suggestionsOpen` and `suggestionRows`: the state of the suggestion dataset.
SuggestionPanelChange suggestion_panel_change(
    bool focused, qsizetype textLength, bool suggestionsOn, bool suggestionsOpen, int suggestionRows);
