/*
 * Supplies the model objects and journaling changes with which the tests drive the ledger. An
 * object change copies a Shape's values out and back and takes its title from the difference,
 * while an existence change has an Item leave its Board and later return to the index stored in
 * that change. Logged appends its hooks to a Journal owned by the test, so the order of calls can
 * be compared as plain strings.
 */
#pragma once

#include <algorithm>
#include <editledger/CMChange.h>
#include <editledger/CMEditLedger.h>
#include <editledger/CMExistenceChange.h>
#include <editledger/CMExistenceChangeProtocol.h>
#include <editledger/CMLedgerLocator.h>
#include <editledger/CMObjectChangeProtocol.h>
#include <map>
#include <pf/Class.h>
#include <pf/Number.h>
#include <string>
#include <testsupport/LedgerFixture.h>
#include <vector>

// What the changes and models of a test did, in order.
using Journal = std::vector<std::string>;

// A model object with one value, saved and restored by object changes.
class Shape : public pf::Object, public CMObjectChangeProtocol {
public:
    int x{0};
    bool locked{false};

    PF_CLASS();

    void copyValuesFrom(const pf::Object& source) override
    {
        // The cast to a reference throws std::bad_cast when the source is not a Shape, so a wrong
        // holder cannot be copied silently.
        const auto& shape = dynamic_cast<const Shape&>(source);
        x = shape.x;
        locked = shape.locked;
    }
    std::string undoChangeNameForChangeFrom(const pf::Object& before, const pf::Object& after) const override
    {
        return name("Undo", before, after);
    }
    std::string redoChangeNameForChangeFrom(const pf::Object& before, const pf::Object& after) const override
    {
        return name("Redo", before, after);
    }

private:
    // Compares the two saved states and names the first difference found. The lock is tested
    // before the position, so a shape that was both locked and moved is named "Undo Lock". With x
    // going from 0 to 4 the answer is "Undo Move", and two equal states give an empty string,
    // which leaves the title to the caller.
    static std::string name(const std::string& verb, const pf::Object& before, const pf::Object& after)
    {
        const auto& from = dynamic_cast<const Shape&>(before);
        const auto& to = dynamic_cast<const Shape&>(after);
        if (from.locked != to.locked)
            return verb + (to.locked ? " Lock" : " Unlock");
        if (from.x != to.x)
            return verb + " Move";
        return {};
    }
};

inline pf::Class& Shape::classObject()
{
    static pf::Class& defined = pf::Class::define<Shape>("EditLedgerTestShape", pf::Object::classObject());
    return defined;
}

class Item;

// A container of items that put themselves back at their old place.
class Board {
public:
    std::vector<pf::Ref<Item>> items;

    // Answers items.size() for an item that is not on the board, so a caller that erases at the
    // result must know the item is there.
    std::size_t indexOf(const Item& item) const
    {
        return std::find(items.begin(), items.end(), &item) - items.begin();
    }
};

class Item : public pf::Object, public CMExistenceChangeProtocol {
public:
    Item(Board& board, std::string name)
        : board(board)
        , name(std::move(name))
    {
    }
    // Held by reference: the board must outlive its items and any change that may still put one
    // back.
    Board& board;
    std::string name;

    void removeInChange(CMExistenceChange& change) override
    {
        // The index has to be read and stored before the erase, because afterwards the board no
        // longer knows where the item stood.
        std::size_t index = board.indexOf(*this);
        change.setObject(pf::Number::withUnsignedInt(index), "position");
        board.items.erase(board.items.begin() + static_cast<std::ptrdiff_t>(index));
    }
    void addInChange(CMExistenceChange& change) override
    {
        auto* position = dynamic_cast<pf::Number*>(change.objectForKey("position"));
        // An item added for the first time has no stored position and goes to the front.
        std::size_t index = position ? position->unsignedIntValue() : 0;
        board.items.insert(board.items.begin() + static_cast<std::ptrdiff_t>(index), pf::Ref<Item>(this));
    }
    std::string undoChangeNameForAdd(const CMExistenceChange&) const override { return "Undo New Item"; }
    std::string redoChangeNameForAdd(const CMExistenceChange&) const override { return "Redo New Item"; }
    std::string undoChangeNameForRemove(const CMExistenceChange&) const override { return "Undo Delete"; }
    std::string redoChangeNameForRemove(const CMExistenceChange&) const override { return "Redo Delete"; }
};

// A change that writes every hook it is sent into the journal.
class Logged : public CMChange {
public:
    Logged(Journal& journal, std::string name, bool real = true)
        : journal(journal)
        , name(std::move(name))
        , real(real)
    {
    }
    Journal& journal;
    std::string name;
    bool real;

    void saveBeforeChange() override { note("before"); }
    void saveAfterChange() override { note("after"); }
    void undoChange() override
    {
        // The note comes before the base call, so the journal shows the order in which changes
        // were entered.
        note("undo");
        CMChange::undoChange();
    }
    void redoChange() override
    {
        note("redo");
        CMChange::redoChange();
    }
    void finishChange() override { note("finish"); }
    bool isRealChange() const override { return real; }
    void note(const std::string& what) { journal.push_back(what + " " + name); }
};

// Answers the documents of views and of the key and main windows from tables.
using FakeLocator = TestLedgerLocator;

// A view is any object; the locator maps it to its document.
class View : public pf::Object { };
