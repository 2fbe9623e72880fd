#pragma once

#include <pf/Object.h>
#include <string>

// The base of every persistent model object. An object is written and read as one flat dictionary
// of strings (its archive dictionary): each class adds its own keys after its superclass's, with
// the typed setters of TextArchive.h, and reads them back, with the same defaults, when it is
// initialised from the dictionary. The archive dictionary is also what the object prints and what
// it stands for in property-list text.
class ZGObject : public pf::Object {
public:
    ZGObject() = default;

    PF_CLASS();

    // Makes an object of class T and reads it from the dictionary; nilDictionary() gives every
    // default.
    template <class T> static pf::Ref<T> fromDictionary(const pf::Dictionary& dictionary)
    {
        pf::Ref<T> object = pf::make<T>();
        object->initWithDictionary(dictionary);
        return object;
    }

    // Reads the receiver's keys. Overrides call their superclass's first, then read their own
    // keys; the root reads nothing.
    virtual void initWithDictionary(const pf::Dictionary&);
    // Overrides take their superclass's dictionary, add their keys and answer it; the root answers
    // a new empty dictionary.
    virtual pf::Ref<pf::MutableDictionary> archiveDictionary() const;

    // Through the platform's archiver an object travels as its archive dictionary only: subclasses
    // override initWithDictionary and archiveDictionary, not these.
    void encodeWithCoder(pf::Coder&) const override;
    void initWithCoder(pf::Coder&) override;

    // The archive dictionary's property-list text, indented by the level.
    std::string descriptionWithIndent(unsigned indentLevel) const;
    std::string description() const override;
    pf::Ref<pf::Object> propertyListRepresentation() const override;
};
