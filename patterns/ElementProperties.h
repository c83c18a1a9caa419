#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>

class TElement;
class TIniFile;

// How a design file writes a property's value (the Windows version reads these files).
enum class TPropertyFormat : uint8_t {
    Number,   // a float with the file's decimal separator
    Single,   // the same, of single precision
    Integer,  // a whole number
    Colour,   // 0x00BBGGRR, written as the signed number the Windows version writes
    Bool,     // 0 or 1
    Text,     // as it is
    Lines,    // a text whose line breaks are escaped; exact beside it when it must be (FileText)
    Choice,   // the name of an enum value (`choices`, indexed by the value)
};

// One property of an element kind as its section of a design file holds it: the key, how it is
// written, what reading takes when the key is missing, and how the value is got from the element
// and given to it. Numbers, flags, colours and choices pass as double (exact for all of them), texts
// as QString; a row fills the pair its format uses. Reading gives the value through the element's
// public setter, so a file's value meets the same rules as a typed one; the undo history does not
// go through here: it copies the element's values whole (TElementValues and the kinds' own).
struct TElementProperty {
    const QString *key;
    TPropertyFormat format;
    double fallback = 0;  // a choice: the index of its default name
    double (*number)(const TElement &) = nullptr;
    void (*setNumber)(TElement &, double) = nullptr;
    QString (*text)(const TElement &) = nullptr;
    void (*setText)(TElement &, const QString &) = nullptr;
    std::span<const char *const> choices = {};
    // Written only when the value is not the fallback (a text: not empty), so that a design that
    // does not use a property of ours is saved exactly as the Windows version wrote it.
    bool writtenWhenSet = false;
};

// An element kind's rows, in the order its section writes them.
using TElementProperties = std::span<const TElementProperty>;

// Writes the element's rows into `section`, in order.
void WriteElementProperties(TIniFile &file, const QString &section, const TElement &element);
// Reads them: a missing key gives the row's fallback; a choice whose name is unknown leaves the
// element's value as it is.
void ReadElementProperties(const TIniFile &file, const QString &section, TElement &element);
// How a key's text is read: its format and, for a choice, the names.
struct TKeyFormat {
    TPropertyFormat format;
    std::span<const char *const> choices = {};
};
// The format of a key of the element's rows; none for a key the kind does not have.
std::optional<TKeyFormat> KeyFormat(const TElement &element, const QString &key);
// Whether the key is our exact one beside a text of the element's rows (see FileText).
bool IsExactKey(const TElement &element, const QString &key);
// The value a file's text (as read, without quotes) means, as a text that is the same for the same
// value; none when reading cannot take it.
std::optional<QString> ValueRead(const TKeyFormat &format, const QString &text);

namespace ElementProperty {

template <typename> struct TGetterOf;
template <typename E, typename R> struct TGetterOf<R (E::*)() const> {
    using Element = E;
    using Value = std::remove_cvref_t<R>;
};

// A row over a public getter and setter of an element class (the class of the getter).
template <auto Get, auto Set> constexpr TElementProperty Row(const QString &key, TPropertyFormat format,
                                                             double fallback = 0,
                                                             std::span<const char *const> choices = {}) {
    using E = typename TGetterOf<decltype(Get)>::Element;
    using T = typename TGetterOf<decltype(Get)>::Value;
    TElementProperty row{&key, format, fallback};
    if constexpr (std::is_same_v<T, QString>) {
        row.text = [](const TElement &e) { return (static_cast<const E &>(e).*Get)(); };
        row.setText = [](TElement &e, const QString &value) { (static_cast<E &>(e).*Set)(value); };
    } else {
        row.number = [](const TElement &e) { return static_cast<double>((static_cast<const E &>(e).*Get)()); };
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "a number, flag, colour or choice");
        row.setNumber = [](TElement &e, double value) {
            if constexpr (std::is_same_v<T, bool>)
                (static_cast<E &>(e).*Set)(value != 0);
            else if constexpr (std::is_floating_point_v<T>)
                (static_cast<E &>(e).*Set)(static_cast<T>(value));
            else
                (static_cast<E &>(e).*Set)(static_cast<T>(static_cast<int64_t>(value)));
        };
    }
    row.choices = choices;
    return row;
}

// A choice: the enum value's name out of `names`; `fallback` the index of the name a missing key gives.
template <auto Get, auto Set>
constexpr TElementProperty Choice(const QString &key, std::span<const char *const> names, int fallback) {
    return Row<Get, Set>(key, TPropertyFormat::Choice, fallback, names);
}

// The row, written only when set (see TElementProperty::writtenWhenSet).
constexpr TElementProperty WhenSet(TElementProperty row) {
    row.writtenWhenSet = true;
    return row;
}

}  // namespace ElementProperty
