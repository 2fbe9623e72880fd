/*
 * Calls classObject() on the view class and on its change classes; for TCUndoText the first such
 * call defines the class.
 */
#include <proseedit/Registration.h>
#include <proseedit/TCProseEdit.h>
#include <proseedit/TCTypingChange.h>
#include <proseedit/TCUndoText.h>

void registerProseEditClasses()
{
    TCUndoText::classObject();
    TCProseEdit::classObject();
    TCSelChange::classObject();
    TCDeleteChange::classObject();
    TCPasteChange::classObject();
    TCSelColorChange::classObject();
    TCWholeProseEdit::classObject();
    TCTypingChange::classObject();
}
