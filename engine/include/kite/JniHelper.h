// Calls from native code into static Java methods of the host, and the Java VM the
// host hands over. Every helper releases the local references it makes before it
// returns, so repeated calls never pile references up on a long-lived thread.
#pragma once

#include <jni.h>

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

    // A Java string from UTF-8 text (a local reference the caller deletes).
    static jstring newStringUTF(JNIEnv* env, const std::string& text);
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
};

} // namespace kite
