#pragma once

#include <editledger/CMEditLedger.h>
#include <pf/Event.h>
#include <proseedit/Registration.h>
#include <proseedit/TCUndoText.h>
#include <string>
#include <testsupport/AppKitFixture.h>
#include <testsupport/LedgerFixture.h>

// An undoable text whose changes, like those of every other view, go to one document; a change
// with no view is not recorded.
class UndoTextTest : public AppKitTest {
protected:
    UndoTextTest()
    {
        registerProseEditClasses();
        text->setString("The quick brown fox");
        locator.key = locator.main = nullptr;
    }

    // Each character one key.
    void type(const std::string& characters, TCUndoText* into = nullptr)
    {
        for (char32_t c : pf::decodeUTF8(characters)) {
            pf::Event::KeyFields key;
            key.characters = pf::encodeUTF8(std::u32string(1, c));
            (into ? into : text.get())->keyDown(*pf::Event::keyEvent(key));
        }
    }
    std::string rtf() const { return text->rtfFromRange(0, text->textLength()); }

    pf::Ref<TCUndoText> text = TCUndoText::make({{0, 0}, {400, 200}});
    pf::Ref<CMEditLedger> ledger = pf::make<CMEditLedger>();
    TestLedgerLocator locator{ledger.get()};
};
