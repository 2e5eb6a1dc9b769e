// The fixture of the command tests: the plug-in loaded with its MEL procedures, a test node type that is a
// profile target with a stack input and output, and MEL helpers.
#pragma once

#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Core/RenderRepresentable.h"
#include "NativeTools/AssertManager.h"
#include "NativeTools/ErrorCounter.h"
#include "NativeTools/IActiveComponent.h"
#include "NativeTools/Log.h"
#include "NativeTools/MemoryUsageRegistry.h"
#include "NativeTools/ParallelFor.h"
#include "NativeTools/ProfileTarget.h"
#include "NativeTools/Profiler.h"
#include "Plugins/Autodesk/Maya/CommandRegistration.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginLoggers.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/PerformanceTest.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/Profiler.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/InterfaceProviderAccess.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/RenderSettingsAccess.h"
#include "Plugins/Hirsuvel/Private/IHair2__deprecated.h"
#include "Private/Hair/HairRenderingProperties.h"
#include "Private/Hair/IHair.h"

#include <maya/MArgDatabase.h>
#include <maya/MDataHandle.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MHostMel.h>
#include <maya/MPxNode.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace HairCommandsTestSupport
{

using namespace Zantiv::Plugins::Autodesk::Maya;
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands;
using Zantiv::Testing::Mel;
namespace Log = Zantiv::Log;
namespace Profile = Zantiv::Profile;

inline std::string MelString(const std::string& text)
{
    return MGlobal::executeCommandStringResult(MString(text.c_str())).asChar();
}

inline int MelInt(const std::string& text)
{
    int value = 0;
    MGlobal::executeCommand(MString(text.c_str()), value);
    return value;
}

/// An entry's values: a time, and memory that a shared block (owned by the entry and maybe others) adds only
/// once per report.
class FakeComponent : public Profile::IActiveComponent
{
public:
    FakeComponent(std::int64_t time, std::int64_t bytes, std::shared_ptr<const void> shared = nullptr)
        : time_(time)
        , bytes_(bytes)
        , shared_(std::move(shared))
    {
    }
    std::int64_t GetValue(std::int32_t id, void* context) override
    {
        if (id == Profile::CounterId_ComputeTime)
        {
            return time_;
        }
        if (id != Profile::CounterId_Memory)
        {
            return -1;
        }
        if (shared_ != nullptr && context != nullptr)
        {
            auto& registry = *static_cast<Profile::MemoryUsageRegistry*>(context);
            return registry.Register(shared_.get(), shared_, this, "shared", {}) ? bytes_ : 0;
        }
        return bytes_;
    }

private:
    std::int64_t time_;
    std::int64_t bytes_;
    std::shared_ptr<const void> shared_;
};

/// A node with a stack input and output whose profile entries the tests set.
class ProfiledNode : public MPxNode, public Profile::ProfileTarget
{
public:
    static void* Create() { return new ProfiledNode(); }
    static MStatus Initialize()
    {
        MFnMessageAttribute message;
        addAttribute(message.create("inputHair", "ih"));
        return addAttribute(message.create("outputHair", "oh"));
    }
};

class HairCommands : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(MGlobal::sourceFile(HV_PLUGIN_SCRIPTS_DIR "/HirsuvelProcedures.mel"));
        ASSERT_TRUE(Zantiv::Testing::RegisterTestNode<ProfiledNode>("HairCommandsTestNodes", "profiledNode",
                                                                    MTypeId(0x7f00, 61)));
        messages.clear();
    }
    void TearDown() override
    {
        Unload();
        PluginTest::TearDown();
    }

    static ProfiledNode* Node(const char* name)
    {
        MFnDependencyNode function(GetDepNodeByName(name));
        return dynamic_cast<ProfiledNode*>(function.userNode());
    }
};

} // namespace HairCommandsTestSupport
