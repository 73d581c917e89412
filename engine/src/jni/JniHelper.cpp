// The JNI helper: VM, thread attachment, method lookup and local-reference hygiene.
#include "kite/JniHelper.h"

#include "kite/Log.h"

#include <set>

namespace kite {

namespace {

JavaVM* s_javaVM = nullptr;

// A missing class or method is reported once, not on every call (vibration runs per hit).
void reportMissingOnce(const std::string& what) {
    static std::set<std::string> reported;
    if (reported.insert(what).second)
        kite::log("JniHelper: %s not found", what.c_str());
}

} // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    s_javaVM = vm;
}

JavaVM* JniHelper::getJavaVM() {
    return s_javaVM;
}

JNIEnv* JniHelper::getEnv() {
    if (!s_javaVM)
        return nullptr;
    JNIEnv* env = nullptr;
    jint status = s_javaVM->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK)
        return env;
    if (status == JNI_EDETACHED &&
        s_javaVM->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK)
        return env;
    kite::log("JniHelper: cannot get a JNI environment (status %d)", static_cast<int>(status));
    return nullptr;
}

bool JniHelper::clearException(JNIEnv* env, const char* where) {
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    kite::log("JniHelper: Java exception in %s (cleared)", where);
    return true;
}

bool JniHelper::getStaticMethodInfo(StaticMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
    info = StaticMethodInfo();
    JNIEnv* env = getEnv();
    if (!env)
        return false;
    jclass classID = env->FindClass(className);
    if (!classID) {
        env->ExceptionClear();
        reportMissingOnce(std::string("class ") + className);
        return false;
    }
    jmethodID methodID = env->GetStaticMethodID(classID, methodName, signature);
    if (!methodID) {
        env->ExceptionClear();
        env->DeleteLocalRef(classID);
        reportMissingOnce(std::string("static method ") + className + "." + methodName + signature);
        return false;
    }
    info.env = env;
    info.classID = classID;
    info.methodID = methodID;
    return true;
}

void JniHelper::release(StaticMethodInfo& info) {
    if (info.env && info.classID)
        info.env->DeleteLocalRef(info.classID);
    info = StaticMethodInfo();
}

jstring JniHelper::newStringUTF(JNIEnv* env, const std::string& text) {
    jstring string = env->NewStringUTF(text.c_str());
    if (!string)
        clearException(env, "NewStringUTF");
    return string;
}

void JniHelper::callStaticVoidMethodWithString(const char* className, const char* methodName,
                                               const std::string& text) {
    StaticMethodInfo info;
    if (!getStaticMethodInfo(info, className, methodName, "(Ljava/lang/String;)V"))
        return;
    jstring string = newStringUTF(info.env, text);
    if (string) {
        info.env->CallStaticVoidMethod(info.classID, info.methodID, string);
        clearException(info.env, methodName);
        info.env->DeleteLocalRef(string);
    }
    release(info);
}

} // namespace kite
