#pragma once
// Failures of the establishment XML layer. Each carries its fixed message.
#include "foundation/base/ZRException.h"

#include <cstddef>
#include <string>

class RWException_CantCreateXMLDocument : public ZRException {
public:
    RWException_CantCreateXMLDocument();
};

class RWException_CantParseXML : public ZRException {
public:
    // line 0: the parser could not tell, and the message leaves the line out
    RWException_CantParseXML(const std::string& reason, int line);
};

class RWException_BadFileVersion : public ZRException {
public:
    explicit RWException_BadFileVersion(const std::string& supported);
};

// A root element other than "estab-data" in no namespace: misspelt, in a
// namespace, or missing. Nothing in such a document is an establishment record.
class RWException_BadRootElement : public ZRException {
public:
    RWException_BadRootElement(const std::string& name, const std::string& namespaceUri);
};

// A text longer than the database can store.
class RWException_TextTooLong : public ZRException {
public:
    RWException_TextTooLong(const std::string& node, std::size_t length, std::size_t limit);
};

class RWException_RequiredAttributeMissing : public ZRException {
public:
    RWException_RequiredAttributeMissing(const std::string& attribute, const std::string& element);
};

class RWException_RequiredNodeMissing : public ZRException {
public:
    RWException_RequiredNodeMissing(const std::string& node, const std::string& element);
};

class RWException_AttributeWrongType : public ZRException {
public:
    RWException_AttributeWrongType(const std::string& node, const std::string& typeWord);
};

class RWException_ColorValueOutOfRange : public ZRException {
public:
    RWException_ColorValueOutOfRange(int value, const std::string& attribute);
};

class RWException_BadEnumValue : public ZRException {
public:
    RWException_BadEnumValue(const std::string& enumName, int value);
};

class RWException_BadEnumString : public ZRException {
public:
    RWException_BadEnumString(const std::string& enumName, const std::string& text);
};

class RWException_CannotFindRequiredObject : public ZRException {
public:
    RWException_CannotFindRequiredObject(const std::string& className, int id);
};

class RWException_ObjectIDPointsToWrongType : public ZRException {
public:
    RWException_ObjectIDPointsToWrongType(const std::string& className, int id, const std::string& foundClassName);
};

class RWException_MissingImage : public ZRException {
public:
    explicit RWException_MissingImage(int imageNumber);
};

class RWException_CommanderRankOutOfRange : public ZRException {
public:
    RWException_CommanderRankOutOfRange(int rankIndex, const std::string& forceName, const std::string& serviceName);
};

class RWException_WeaponPerformanceBadRangeTable : public ZRException {
public:
    RWException_WeaponPerformanceBadRangeTable(const std::string& weaponName, const std::string& fireTypeName,
                                               const std::string& detail);
};

// An "id" the database cannot hold: negative (-1 means no id) or at the top of
// the 32-bit range, where the next id would wrap.
class RWException_ObjectIDOutOfRange : public ZRException {
public:
    explicit RWException_ObjectIDOutOfRange(int id);
};

// Every id up to the top of the 32-bit range is taken.
class RWException_NoFreeObjectID : public ZRException {
public:
    RWException_NoFreeObjectID();
};

// The style sheet of the HTML export is not beside the program.
class RWException_MissingStyleSheet : public ZRException {
public:
    explicit RWException_MissingStyleSheet(const std::string& name);
};
