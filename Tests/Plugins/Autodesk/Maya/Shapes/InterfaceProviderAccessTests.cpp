// Reading a node's hair and render settings through its interface provider, and the hair info command.
#include "Tests/Plugins/Autodesk/Maya/HairCommandsTestSupport.h"

#include <gtest/gtest.h>

namespace InterfaceProviderAccessTests
{

// The support's names: the Maya layer, the commands, Mel, Log and Profile.
using namespace HairCommandsTestSupport;

/// A provider serving what a test configures, counting the releases of what it handed out.
class FakeProvider : public Zantiv::IInterfaceProvider
{
public:
    struct Counted
    {
        Zantiv::InterfaceDeleter head{&Release};
        int* releases;
        static void Release(void*, Zantiv::InterfaceDeleter* deleter)
        {
            ++*reinterpret_cast<Counted*>(deleter)->releases;
        }
    };

    std::shared_ptr<Hirsuvel::Hair> hair = std::make_shared<Hirsuvel::Hair>();
    Zantiv::Plugins::Hirsuvel::HairRenderingPropertiesContainer settings;
    bool serveHair = true;
    bool serveSettings = false;
    bool withDeleter = true;
    int releases = 0;
    Counted deleter{{&Counted::Release}, &releases};
    std::vector<std::string> requests;

    Zantiv::InterfaceHandle GetInterface(const char* name, std::uint32_t id) override
    {
        requests.push_back(std::string(name) + " " + std::to_string(id));
        void* served = nullptr;
        if (serveHair && std::string(name) == "outputHair" && id == 0x100103)
        {
            served = static_cast<Zantiv::Hirsuvel::IHair*>(hair.get());
        }
        else if (serveHair && std::string(name) == "outputHair" && id == 0x100101)
        {
            served = static_cast<Zantiv::Plugins::Hirsuvel::IHair2__deprecated*>(hair.get());
        }
        else if (serveSettings && std::string(name) == "outputRenderSettings" && id == 0x100201)
        {
            served = static_cast<Zantiv::Hirsuvel::IHairRenderingPropertiesContainer*>(&settings);
        }
        return served == nullptr ? Zantiv::InterfaceHandle()
                                 : Zantiv::InterfaceHandle(served, withDeleter ? &deleter.head : nullptr);
    }
};

FakeProvider* CurrentProvider = nullptr;

/// A node of the plug-in's block publishing CurrentProvider.
class ProviderNode : public MPxNode
{
public:
    static void* Create() { return new ProviderNode(); }
    static MStatus Initialize()
    {
        MObject provider;
        Hirsuvel::MakeRowAttribute(Hirsuvel::InterfaceProviderRow(provider, "provider"));
        return addAttribute(provider);
    }
    bool getInternalValue(const MPlug& plug, MDataHandle& handle) override
    {
        if (plug.partialName() == "ip")
        {
            handle.setAddr(CurrentProvider);
            return true;
        }
        return MPxNode::getInternalValue(plug, handle);
    }
};

class InterfaceProviders : public HairCommands
{
protected:
    void SetUp() override
    {
        HairCommands::SetUp();
        ASSERT_TRUE(Zantiv::Testing::RegisterTestNode<ProviderNode>("ProviderTestNodes", "providerNode",
                                                                    MTypeId(Hirsuvel::TypeIdBlock, 254)));
        CurrentProvider = &provider;
        Mel("createNode providerNode -n shape");
        Mel("createNode transform -n plain");
        Mel("createNode transform -n posing");
        Mel("addAttr -ln interfaceProvider -at long posing");
    }
    void TearDown() override
    {
        CurrentProvider = nullptr;
        HairCommands::TearDown();
    }

    FakeProvider provider;
    std::shared_ptr<Zantiv::Plugins::Hirsuvel::IHair2__deprecated> hair;
    std::shared_ptr<Zantiv::Hirsuvel::IHairRenderingPropertiesContainer> settings;
};

TEST_F(InterfaceProviders, OnlyThePluginsOwnAttributeIsRead)
{
    EXPECT_EQ(Hirsuvel::GetInterfaceProvider(GetDepNodeByName("shape")), &provider);
    for (const char* name : {"plain", "posing"})
    {
        const MObject node = GetDepNodeByName(name);
        EXPECT_EQ(Hirsuvel::GetInterfaceProvider(node), nullptr) << name;
        EXPECT_FALSE(Hirsuvel::GetHairInterface(node)) << name;
        auto keptSettings = std::make_shared<Zantiv::Plugins::Hirsuvel::HairRenderingPropertiesContainer>();
        settings = keptSettings;
        EXPECT_FALSE(Hirsuvel::GetRenderSettingsInterface(node, hair, settings)) << name;
        EXPECT_FALSE(hair);
        EXPECT_EQ(settings, keptSettings);
    }
    EXPECT_TRUE(provider.requests.empty());
}

TEST_F(InterfaceProviders, ServedInterfacesAreReleasedOnceByTheirLastOwner)
{
    const MObject shape = GetDepNodeByName("shape");
    {
        auto first = Hirsuvel::GetHairInterface(shape);
        ASSERT_TRUE(first);
        EXPECT_EQ(first.get(), static_cast<Zantiv::Hirsuvel::IHair*>(provider.hair.get()));
        auto second = first;
        first.reset();
        EXPECT_EQ(provider.releases, 0);
    }
    EXPECT_EQ(provider.releases, 1);
    provider.withDeleter = false;
    Hirsuvel::GetHairInterface(shape).reset();
    EXPECT_EQ(provider.releases, 1) << "nothing to release without a deleter";
    provider.serveHair = false;
    EXPECT_FALSE(Hirsuvel::GetHairInterface(shape));
}

TEST_F(InterfaceProviders, RenderSettingsDefaultWhenNotServedAndWaitForHair)
{
    const MObject shape = GetDepNodeByName("shape");
    ASSERT_TRUE(Hirsuvel::GetRenderSettingsInterface(shape, hair, settings));
    ASSERT_TRUE(hair && settings);
    EXPECT_EQ(hair.get(), static_cast<Zantiv::Plugins::Hirsuvel::IHair2__deprecated*>(provider.hair.get()));
    ASSERT_EQ(settings->GetCount(), 1);
    EXPECT_FLOAT_EQ(settings->GetProperties(0)->GetRadius(), 0.5f);

    provider.serveSettings = true;
    ASSERT_TRUE(Hirsuvel::GetRenderSettingsInterface(shape, hair, settings));
    EXPECT_EQ(settings.get(), &provider.settings);

    provider.serveHair = false;
    const auto kept = settings;
    EXPECT_FALSE(Hirsuvel::GetRenderSettingsInterface(shape, hair, settings));
    EXPECT_FALSE(hair);
    EXPECT_EQ(settings, kept);
    EXPECT_EQ(provider.requests.back(), "outputHair 1048833");
}

TEST_F(InterfaceProviders, PrintHairInfoWrapsItsReadsInTheRenderState)
{
    struct Watcher : Zantiv::Plugins::Hirsuvel::RenderRepresentable
    {
        std::vector<bool> states;
        bool IsRendering(bool state, bool update) override
        {
            states.push_back(state);
            return RenderRepresentable::IsRendering(state, update);
        }
    } watcher;
    ASSERT_TRUE(Mel("HvPrintHairInfo -r true shape"));
    EXPECT_EQ(watcher.states, (std::vector<bool>{true, false}));
    ASSERT_TRUE(Mel("HvPrintHairInfo plain"));
    EXPECT_EQ(watcher.states.size(), 2u);
    EXPECT_EQ(provider.releases, 2) << "the hair and its older view, each released once";
    const std::string log = ReadLogFile();
    EXPECT_NE(log.find("Strand count: 0"), std::string::npos);
    EXPECT_NE(log.find("Object is not hair"), std::string::npos);
    EXPECT_FALSE(Mel("HvPrintHairInfo nothing"));
}

} // namespace InterfaceProviderAccessTests
