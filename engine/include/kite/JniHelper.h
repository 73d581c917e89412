// Calls from native code into static Java methods of the host, and the Java VM the
// host hands over. Every helper releases the local references it makes before it
// returns, so repeated calls never pile references up on a long-lived thread.
#pragma once

#include <jni.h>

#include <cstddef>
#include <string>

namespace kite {

class JniHelper {
public:
    // Set once by the host (JNI_OnLoad on Android, the test's JVM on desktop).
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's environment, attaching the thread when it is not yet;
    // nullptr without a VM.
    static JNIEnv* getEnv();

    // A static method found by class ("org/example/Name"), name and JNI signature.
    // `classID` is a local reference: hand the info to `release` when done.
    struct StaticMethodInfo {
        JNIEnv* env = nullptr;
        jclass classID = nullptr;
        jmethodID methodID = nullptr;
    };
    // False, with any pending Java exception cleared, when the class or method is missing.
    static bool getStaticMethodInfo(StaticMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);
    static void release(StaticMethodInfo& info);

    // Java strings are UTF-16; JNI's *UTF calls use "modified UTF-8", which splits
    // characters outside the BMP into two 3-byte surrogates and encodes NUL as two
    // bytes. This helper converts by hand and uses NewString / GetStringChars so
    // every code point crosses intact. Ill-formed input never fails: each maximal
    // ill-formed subsequence (or lone surrogate) becomes one U+FFFD.
    static std::u16string utf8ToUtf16(const std::string& text);
    static std::string utf16ToUtf8(const char16_t* text, std::size_t length);
    static std::string utf16ToUtf8(const std::u16string& text) {
        return utf16ToUtf8(text.data(), text.size());
    }

    // A Java string from UTF-8 text (a local reference the caller deletes).
    static jstring newString(JNIEnv* env, const std::string& text);
    // The UTF-8 text of a Java string; "" for null.
    static std::string toUtf8(JNIEnv* env, jstring text);
    // Clears and logs a pending Java exception; true when there was one.
    static bool clearException(JNIEnv* env, const char* where);

    // Convenience calls: find, call, release. A missing method logs once and does
    // nothing; `callStaticBooleanMethod` then returns false.
    template <class... Args>
    static void callStaticVoidMethod(const char* className, const char* methodName, const char* signature,
                                     Args... args) {
        StaticMethodInfo info;
        if (!getStaticMethodInfo(info, className, methodName, signature))
            return;
        info.env->CallStaticVoidMethod(info.classID, info.methodID, args...);
        clearException(info.env, methodName);
        release(info);
    }
    template <class... Args>
    static bool callStaticBooleanMethod(const char* className, const char* methodName, const char* signature,
                                        Args... args) {
        StaticMethodInfo info;
        if (!getStaticMethodInfo(info, className, methodName, signature))
            return false;
        jboolean result = info.env->CallStaticBooleanMethod(info.classID, info.methodID, args...);
        bool failed = clearException(info.env, methodName);
        release(info);
        return !failed && result == JNI_TRUE;
    }
    // Calls a `void (String)` method with `text` converted from UTF-8.
    static void callStaticVoidMethodWithString(const char* className, const char* methodName,
                                               const std::string& text);
    // Calls a method returning a String and gives its text as UTF-8; "" when the
    // method is missing, throws or returns null.
    template <class... Args>
    static std::string callStaticStringMethod(const char* className, const char* methodName,
                                              const char* signature, Args... args) {
        StaticMethodInfo info;
        if (!getStaticMethodInfo(info, className, methodName, signature))
            return std::string();
        auto result =
            static_cast<jstring>(info.env->CallStaticObjectMethod(info.classID, info.methodID, args...));
        std::string text;
        if (!clearException(info.env, methodName) && result)
            text = toUtf8(info.env, result);
        if (result)
            info.env->DeleteLocalRef(result);
        release(info);
        return text;
    }
};

} // namespace kite
