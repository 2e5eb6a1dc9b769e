// StrandsOperatorNode: the base of the stack nodes that change the hair flowing through them. The node takes the
// hair on its input strands port, hands a copy of it to the derived class's Compute and puts the result on its
// output strands port; with the node state "has no effect", or a compute the class turns off, the output shares the
// input hair unchanged. The five port attributes of a node class are a StrandsPorts record.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeTable.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/ComputeProfileScope.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/HairProfileTarget.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/IHairOperator.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackNodeDeletedCallback.h"
#include "Plugins/Autodesk/Maya/MayaPreEvaluationHelper.h"

#include <maya/MDataBlock.h>
#include <maya/MFnGenericAttribute.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MMatrix.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MPxNode.h>
#include <maya/MStatus.h>

#include <map>
#include <memory>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class Hair;
class HairData;

class StrandsOperatorNode : public HairProfileTarget<MayaPreEvaluationHelper<MPxNode>>, public IHairOperator
{
public:
    /// The stack links, the strands in and out and the optional guides input of one node class.
    struct StrandsPorts
    {
        MObject inputStack;
        MObject outputStack;
        MObject inputStrands;
        MObject outputStrands;
        /// Null unless the class asked for a guides input.
        MObject inputHairGuides;

        /// Creates and adds "inputStack" ("ink"), "outputStack" ("outk"), "inputStrands" ("ins") and
        /// "outputStrands" ("outs"), and with withGuides "inputHairGuides" ("ihg": guides data, not readable, not
        /// storable, hidden); the node state, inputStrands and the guides input affect outputStrands. Returns the
        /// first failed status, reported as AddAttributeTable reports it.
        static MStatus Initialize(StrandsPorts& ports, bool withGuides);
        /// Makes the attribute affect outputStrands; a failure is reported and returned.
        static MStatus SetAffectsOutput(const StrandsPorts& ports, const MObject& inputAttribute);
        /// Creates the ports (Initialize), then the table's attributes (AddAttributeTable), those of rows that name
        /// no targets affecting outputStrands when the table names none, and fills parameters. The first failure
        /// is reported and returned.
        static MStatus InitializeWithTable(StrandsPorts& ports, bool withGuides, AttributeTable table,
                                           std::map<std::int32_t, MObject>& parameters);
    };

    ~StrandsOperatorNode() override;

    /// Registers the stack-node-deleted repair and the profile entries of the ports.
    void postConstructor() override;
    /// Computes outputStrands (see the class comment) and records the compute's own milliseconds (-1 when
    /// profiling is off) as counter 1 of the "outputStrands" profile entry; kUnknownParameter for any other plug.
    /// A node with a guides input gets the output's guides replaced by what is connected (none clears them).
    /// Exceptions are reported with the node's name and give kFailure; a failing Compute status is returned.
    MStatus compute(const MPlug& plug, MDataBlock& data) override;

    /// When the input strands plug is dirtied, the hair on the output port is dropped for a new empty one, so that
    /// a stale hair is not kept alive until the next evaluation.
    void PreEvaluationDirtyPlug(const MPlug& plug) override;
    /// The node class's ports.
    virtual const StrandsPorts& GetStrandsPorts() const = 0;
    /// Whether Compute runs for this evaluation; true unless a class says otherwise.
    virtual bool IsComputeEnabled(MDataBlock& data);
    /// Changes output (a copy of input, given to the output port already) in place and returns the status that
    /// compute returns.
    virtual MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) = 0;

    /// The guides on the guides input, or null (no guides port, nothing connected).
    std::shared_ptr<Hair> GetInputGuides(MDataBlock& data) const;
    /// The hair data cached on the attribute's output handle (no evaluation), with the handle's geometry matrix
    /// when asked; null when it holds no hair data. Throws std::logic_error "status" (after reporting it) when the
    /// data block refuses the handle.
    HairData* GetHairData(const MObject& attribute, MMatrix* matrix = nullptr);
    /// The hair cached on the output strands port, or null; throws as GetHairData.
    Hair* GetOutputHair();

private:
    MStatus ComputeOutput(const MPlug& plug, MDataBlock& data, ComputeProfileScope& scope);
    /// False, after one warning naming the plug, when an input that affects the output holds a value the operator
    /// cannot use (see FindUnusableInputValue): the input then passes through as for a node without effect.
    bool InputValuesAreUsable(MDataBlock& data);

    StackNodeDeletedCallback stackNodeDeleted_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
