#pragma once
// Java strings are UTF-16; the game speaks UTF-8. JNI's own "UTF" is a modified form that differs
// for NUL and for characters beyond the BMP, so the conversion is done here.
#include <jni.h>

#include <string>
#include <string_view>
#include <vector>

std::u16string utf16FromUtf8(std::string_view utf8);
std::string utf8FromUtf16(std::u16string_view utf16);

// Null for a null or failed string; the caller owns the local reference.
jstring newJavaString(JNIEnv* env, std::string_view utf8);
// Empty for a null string.
std::string stringFromJava(JNIEnv* env, jstring text);
// The bytes of a Java byte array, copied; empty for null.
std::vector<signed char> bytesFromJava(JNIEnv* env, jbyteArray bytes);
