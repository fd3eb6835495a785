// localValueDescription: the one script value of the engine (number, string, boolean
// or a reference-counted object of a script class), with its conversions and the
// forwarding of method calls and attribute access to the object's class.
#pragma once
#include "base/localReturnStateType.h"
#include "base/localText.h"
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class localClassDeclaration;
class localContextUTF8;
class localValueList;

class localValueDescription {
public:
    static constexpr std::int32_t typeNumber = 0;
    static constexpr std::int32_t typeString = 1;
    static constexpr std::int32_t typeBoolean = 2;
    static constexpr std::int32_t typeObject = 3;

    std::uint32_t linkCounter = 0; // holders of a pool slot; 0 = free slot or not a slot
    std::int32_t type = typeNumber;
    localClassDeclaration* objectClass = nullptr; // read only while type is typeObject
    double num = 0;                               // booleans hold 1 or 0
    void* object = nullptr;                       // read only while type is typeObject
    localText wStr;                               // shared: a copy costs one count

    static std::uint64_t counterStaticTotal; // live instances
    // JSON objects and arrays open at once, as the writers write them and the readers read them.
    static constexpr unsigned jsonNestingLimit = 1000;

    localValueDescription() { ++counterStaticTotal; }
    localValueDescription(const localValueDescription& other);    // takes a reference, linkCounter 0
    localValueDescription(localValueDescription&& other) noexcept // moves the reference, other becomes 0
        : type(other.type), objectClass(other.objectClass), num(other.num), object(other.object),
          wStr(std::move(other.wStr))
    {
        ++counterStaticTotal;
        other.type = typeNumber;
        other.num = 0;
    }
    localValueDescription& operator=(const localValueDescription& other); // setVal(&other)
    localValueDescription& operator=(localValueDescription&& other) noexcept
    {
        if (this == &other || type == typeObject) return moveReferenced(std::move(other));
        type = other.type; // this one holds no reference: other's, if any, is taken as it is
        objectClass = other.objectClass;
        num = other.num;
        object = other.object;
        wStr = std::move(other.wStr);
        other.type = typeNumber;
        other.num = 0;
        return *this;
    }
    // The move, save that where neither holds an object the texts are swapped: other keeps the
    // room of this one's old text (a computation's cell reusing it).
    void moveSwapping(localValueDescription& other) noexcept
    {
        if (this == &other || type == typeObject || other.type == typeObject) {
            *this = std::move(other);
            return;
        }
        type = other.type;
        objectClass = other.objectClass;
        num = other.num;
        object = other.object;
        wStr.swap(other.wStr);
        other.type = typeNumber;
        other.num = 0;
    }
    // Not virtual: a value is never deleted through a pointer to a base (it stays 40 bytes).
    ~localValueDescription()
    {
        --counterStaticTotal;
        if (type == typeObject) linkToObjClearAndSetToNum(); // only an object holds anything to let go of
    }

    // Assignment with reference counting; the source is copied before this value
    // lets go of what it held, so a source that lives inside the released object is safe.
    void setVal(const localValueDescription* source)
    {
        if (source == this || type == typeObject || source->type == typeObject) return setValReferenced(source);
        type = source->type; // no reference on either side
        objectClass = source->objectClass;
        num = source->num;
        object = source->object;
        wStr = source->wStr;
    }
    // Makes this value the object obj of class cls; the same object only changes the class.
    void setVal(void* obj, localClassDeclaration* cls);
    void setVal(double d)
    {
        if (type == typeObject) linkToObjClearAndSetToNum();
        type = typeNumber;
        num = d;
    }
    // Any other arithmetic type as a number (so setVal(0) is the number, not a null source).
    template <typename T, typename = typename std::enable_if<std::is_arithmetic<T>::value>::type>
    void setVal(T n)
    {
        setVal(static_cast<double>(n));
    }
    // Convenience setters: the string and boolean kinds.
    void setValString(const std::u16string& text);
    void setValString(std::u16string&& text); // the text's storage taken
    void setValString(const localText& text); // shared, not copied
    // count units of text from from on, copied into this value's own room where it has one (no
    // buffer made for each copy); text may be this value's own.
    void setValStringPart(const std::u16string& text, std::size_t from, std::size_t count);
    void setValBool(bool b)
    {
        if (type == typeObject) linkToObjClearAndSetToNum();
        type = typeBoolean;
        num = b ? 1 : 0;
    }

    // Drops the object reference (deleting the object on the last one); becomes the number 0.
    void linkToObjClearAndSetToNum();
    // Releases one holder of a pool slot; count 0 is a fatal stop.
    void linkCounterDec();

    double toNum() const;
    // The number as an element, row or column number: truncated toward zero; false for
    // NaN, infinities and values outside 0..4294967295 (callers report state 7).
    bool toIndex(unsigned& index) const
    {
        if (type == typeNumber && num >= 0 && num < 4294967296.0) { // the common case: truncation is the cast
            index = static_cast<unsigned>(num);
            return true;
        }
        return toIndexConverted(index);
    }
    std::u16string toString() const;
    std::u16string getTypeName() const;
    bool isValueList() const;
    bool isValueTable() const;
    // The object as a list or table, or null when the value is no such object.
    localValueList* valueListGet() const;

    // Typed JSON text. The checked form fails with state 32 at a list that contains
    // itself or JSON nesting deeper than jsonNestingLimit; the plain form then gives "".
    std::u16string toJson() const;
    bool toJson(localReturnStateType& state, std::u16string& text) const;

    // Rebuilds a value from the parse tree of a typed JSON text (served by the engine through localValueReaders).
    static bool fromJsonValueList(localReturnStateType& state, localContextUTF8* context, localValueList* list,
                                  localValueDescription*& result);

    // Dumps: the one-line description of the value, to a string or to standard output.
    std::u16string coutStdWString() const;
    void COUT() const;

    // True for an object with a class; otherwise false with state 51 (no object) or 14 (an
    // object without class). Every call or attribute access on a value checks this first.
    bool objectClassCheck(localReturnStateType& state) const
    {
        if (type != typeObject) {
            state = localReturnStateNotObject;
            return false;
        }
        if (objectClass == nullptr) {
            state = localReturnStateClassUnknown;
            return false;
        }
        return true;
    }

    // Forwarding to the object's class (names are upper-cased here).
    bool methodExec(localReturnStateType& state, localContextUTF8* context, const std::u16string& name,
                    std::vector<localValueDescription*>* args, localValueDescription*& result) const;
    bool getAttr(localReturnStateType& state, localContextUTF8* context, const std::u16string& name,
                 localValueDescription*& result) const;
    bool setAttr(localReturnStateType& state, localContextUTF8* context, const std::u16string& name,
                 localValueDescription& value) const;

private:
    void setValReferenced(const localValueDescription* source);                    // setVal where an object is involved
    localValueDescription& moveReferenced(localValueDescription&& other) noexcept; // the same for a move
    bool toIndexConverted(unsigned& index) const;                                  // toIndex past its common case
    bool holdsReference() const;
    void referenceTake();
};
