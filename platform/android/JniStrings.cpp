/*
 * Converts text between UTF-8 and UTF-16 and copies strings and byte arrays across JNI.
 * newJavaString and stringFromJava are built on the two converters, which need no Java
 * environment. JNI failures are cleared here and come back as null or empty, so callers have no
 * pending exception to handle.
 */
#include "platform/android/JniStrings.h"

#include <cstdint>

#include "engine/Utf8.h"

using engine::appendUtf8;
using engine::decodeUtf8;
constexpr char32_t kReplacement = engine::kReplacementCharacter;

std::u16string utf16FromUtf8(std::string_view utf8)
{
    std::u16string out;
    // Enough for any input, as no UTF-8 sequence yields more UTF-16 units than it has bytes.
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        // decodeUtf8 takes the view by reference and must shorten it each time, or the loop would
        // not end.
        const char32_t codePoint = decodeUtf8(utf8);
        if (codePoint >= 0x10000) {
            // U+1F600 leaves offset 0xF600: the top bits 0x3D give 0xD83D and the low ten bits
            // 0x200 give 0xDE00.
            const char32_t offset = codePoint - 0x10000;
            out += static_cast<char16_t>(0xD800 + (offset >> 10));
            out += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
        } else {
            out += static_cast<char16_t>(codePoint);
        }
    }
    return out;
}

std::string utf8FromUtf16(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00
            && utf16[i + 1] <= 0xDFFF) {
            // The reverse step: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // extra ++i skips the second half of the pair.
            appendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // A surrogate without its partner has no valid UTF-8 form. Only this unit is consumed,
            // so the next one is still read on its own.
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

jstring newJavaString(JNIEnv* env, std::string_view utf8)
{
    const std::u16string utf16 = utf16FromUtf8(utf8);
    // The length is passed explicitly, so a NUL inside the text does not end the string.
    jstring result = env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    return result;
}

std::string stringFromJava(JNIEnv* env, jstring text)
{
    if (text == nullptr) {
        return {};
    }
    const jsize length = env->GetStringLength(text);
    std::u16string utf16(static_cast<std::size_t>(length), u'\0');
    // Copies into our own buffer, so there is nothing to release afterwards.
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(utf16.data()));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return {};
    }
    return utf8FromUtf16(utf16);
}

std::vector<signed char> bytesFromJava(JNIEnv* env, jbyteArray bytes)
{
    if (bytes == nullptr) {
        return {};
    }
    const jsize length = env->GetArrayLength(bytes);
    std::vector<signed char> copy(static_cast<std::size_t>(length));
    // An empty vector may have a null data pointer, so a zero-length array skips the copy.
    if (length > 0) {
        env->GetByteArrayRegion(bytes, 0, length, reinterpret_cast<jbyte*>(copy.data()));
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            return {};
        }
    }
    return copy;
}
