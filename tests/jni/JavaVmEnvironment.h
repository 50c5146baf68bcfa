#pragma once
// One Java VM for a whole test program (a process can start only one), with
// the game's host reached through it, plus what the tests read back: the calls
// the Java stand-ins recorded and the thread's count of JNI local references.

#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

namespace jnitest {

class JavaVmEnvironment : public ::testing::Environment {
public:
    // classPath: the folder the VM loads classes from.
    explicit JavaVmEnvironment(std::string classPath) : classPath_(std::move(classPath)) {}
    void SetUp() override;
    void TearDown() override;

private:
    std::string classPath_;
    JavaVM* vm_ = nullptr;
};

JNIEnv* env();

// The calls a stand-in class recorded since the last take, each as
// {method, arguments...}; a null Java string reads as "<null>".
std::vector<std::vector<std::string>> takeCalls(const char* classPath);

void setStaticFloat(const char* classPath, const char* field, float value);
void setStaticBool(const char* classPath, const char* field, bool value);

// JNI local references the current thread holds, counted by the VM itself.
int localReferenceCount();

}  // namespace jnitest
