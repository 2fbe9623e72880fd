#pragma once

#include <editledger/CMEditLedger.h>
#include <editledger/CMLedgerLocator.h>
#include <gtest/gtest.h>
#include <map>
#include <pf/Application.h>
#include <pf/Event.h>
#include <pf/WindowServer.h>
#include <proseedit/Registration.h>
#include <proseedit/TCUndoText.h>
#include <string>

// Answers each text view's document from a table.
class TestLedgerLocator : public CMLedgerLocator {
public:
    TestLedgerLocator() { m_previous = install(this); }
    ~TestLedgerLocator() override { install(m_previous); }
    TestLedgerLocator(const TestLedgerLocator&) = delete;
    TestLedgerLocator& operator=(const TestLedgerLocator&) = delete;

    std::map<const pf::Object*, CMEditLedger*> views;

    CMEditLedger* ledgerForView(pf::Object& view) override
    {
        auto found = views.find(&view);
        return found == views.end() ? nullptr : found->second;
    }
    CMEditLedger* keyWindowLedger() override { return nullptr; }
    CMEditLedger* mainWindowLedger() override { return nullptr; }

private:
    CMLedgerLocator* m_previous;
};

// One undoable text in a document of its own.
class UndoTextTest : public testing::Test {
protected:
    UndoTextTest()
    {
        pf::Application::setShared(nullptr);
        pf::WindowServer::setShared(nullptr);
        registerProseEditClasses();
        text->setString("The quick brown fox");
        locator.views[text.get()] = ledger.get();
    }
    ~UndoTextTest() override
    {
        pf::Application::setShared(nullptr);
        pf::WindowServer::setShared(nullptr);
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
    TestLedgerLocator locator;
};
