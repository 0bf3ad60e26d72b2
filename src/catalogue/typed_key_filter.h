#pragma once

class QKeyEvent;
class QWidget;

// The typed-character filter of the search entry fields, applied to one key press aimed at
// `editor`: the double quote, "%" and the apostrophe are swallowed, the Turkish letters become
// their plain forms (filter_typed_character) and, with `upperCaseAscii`, "a" to "z" become
// upper case. A changed character is sent on to the editor as a key press of its own, so the
// editor inserts it as if it had been typed. Returns true when the original event was consumed
// (swallowed or replaced); keys that carry no printable character are left alone.
bool apply_typed_key_filter(QWidget* editor, QKeyEvent* event, bool upperCaseAscii);
