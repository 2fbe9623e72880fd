/*
 * Gives subclasses archiving and description in return for two overrides: archiveDictionary writes
 * the state and initWithDictionary reads it back. Coding, property lists and descriptions go
 * through that pair, so a key added to one method belongs in the other too.
 */
#include <ZeltBase/TextArchive.h>
#include <ZeltBase/ZGObject.h>
#include <pf/Archiver.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/PropertyList.h>

PF_DEFINE_CLASS(ZGObject, pf::Object);

void ZGObject::initWithDictionary(const pf::Dictionary&)
{
}

pf::Ref<pf::MutableDictionary> ZGObject::archiveDictionary() const
{
    return pf::MutableDictionary::make();
}

void ZGObject::encodeWithCoder(pf::Coder& coder) const
{
    coder.encodeObject(archiveDictionary().get());
}

void ZGObject::initWithCoder(pf::Coder& coder)
{
    pf::Ref<pf::Dictionary> dictionary = coder.decodeObjectOf<pf::Dictionary>();
    // When no dictionary was decoded, initWithDictionary still runs, so subclasses can set their
    // defaults.
    initWithDictionary(dictionary ? *dictionary : nilDictionary());
}

std::string ZGObject::descriptionWithIndent(unsigned indentLevel) const
{
    return pf::propertyListText(*archiveDictionary(), indentLevel);
}

std::string ZGObject::description() const
{
    return descriptionWithIndent(0);
}

pf::Ref<pf::Object> ZGObject::propertyListRepresentation() const
{
    return archiveDictionary();
}
