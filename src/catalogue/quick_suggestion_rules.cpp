/*
 * Two decisions, free of widgets: whether a typed key starts a suggestion query, and whether the
 * panel shows, hides or stays as it is.
 */
#include "quick_suggestion_rules.h"

bool quick_suggestion_triggered(qsizetype lengthBeforeKey, bool suggestionsOn)
{
    return lengthBeforeKey + 1 >= kSuggestionMinimumLength && suggestionsOn;
}

SuggestionPanelChange suggestion_panel_change(
    bool focused, qsizetype textLength, bool suggestionsOn, bool suggestionsOpen, int suggestionRows)
{
    if (!focused || textLength < kSuggestionMinimumLength)
        return SuggestionPanelChange::Hide;
    if (suggestionsOn && suggestionsOpen)
        return suggestionRows > 0 ? SuggestionPanelChange::Show : SuggestionPanelChange::Hide;
    return SuggestionPanelChange::Keep;
}
