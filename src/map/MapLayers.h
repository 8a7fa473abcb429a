#pragma once
// The layers of a map tree: groups, the text layer, altitude bands, and the
// area and line layers with their terrain coefficients.
#include <cstdint>

#include "foundation/base/PodFloat.h"
#include "map/MapObj.h"

class MapLayer : public MapContainer {
    POD_DECLARE_CLASS(MapLayer)

public:
    using MapContainer::MapContainer;
    void Accept(MapCode& code) override;
    MapObj* Validate() override { return nullptr; }
};

class MapTextLayer : public MapContainer {
    POD_DECLARE_CLASS(MapTextLayer)

public:
    using MapContainer::MapContainer;
    void Accept(MapCode& code) override;
    MapObj* Validate() override { return nullptr; }
};

class MapAltitudeLayer : public MapContainer {
    POD_DECLARE_CLASS(MapAltitudeLayer)

public:
    using MapContainer::MapContainer;
    void Serialise(CPodArchive& archive) override;
    void Accept(MapCode& code) override;
    MapObj* Validate() override;

    int GetHeight() const { return m_height; }
    void SetHeight(int height);

private:
    int32_t m_height = 0;
};

class MapRegionLayer : public MapContainer {
    POD_DECLARE_CLASS(MapRegionLayer)

public:
    static constexpr int kHitEffects = 2;
    static constexpr int kMovementFactors = 6;
    static constexpr int kVisibilityReductions = 10;

    explicit MapRegionLayer(int code = 0, const char* name = "");
    void Serialise(CPodArchive& archive) override;
    void Accept(MapCode& code) override;

    int GetHeight() const { return m_obstacleHeight; }
    void SetHeight(int height);
    // Out-of-range indices read 0 and are not stored.
    CPodFloat GetHitEffect(int index) const;
    CPodFloat GetMovementFactor(int index) const;
    CPodFloat GetVisibilityReduction(int index) const;
    void SetHitEffect(int index, CPodFloat value);
    void SetMovementFactor(int index, CPodFloat value);
    void SetVisibilityReduction(int index, CPodFloat value);
    // Name, obstacle height and the 18 factors.
    virtual void CopyCoefficientsTo(MapRegionLayer& other) const;
    // Moves on whenever the visibility reductions of any layer may have
    // changed, so that values computed from them can tell they are stale.
    static uint64_t GetCoefficientStamp();

private:
    int32_t m_obstacleHeight = 0;
    CPodFloat m_hitEffect[kHitEffects];
    CPodFloat m_movementFactor[kMovementFactors];
    CPodFloat m_visibilityReduction[kVisibilityReductions];
};

class MapAreaLayer : public MapRegionLayer {
    POD_DECLARE_CLASS(MapAreaLayer)

public:
    using MapRegionLayer::MapRegionLayer;
    void Accept(MapCode& code) override;
    MapObj* Validate() override;
};

class MapLineLayer : public MapRegionLayer {
    POD_DECLARE_CLASS(MapLineLayer)

public:
    using MapRegionLayer::MapRegionLayer;
    void Serialise(CPodArchive& archive) override;
    void Accept(MapCode& code) override;
    MapObj* Validate() override;
    void CopyCoefficientsTo(MapRegionLayer& other) const override;

    // Stored and copied; the game does not read them.
    uint8_t GetFlag() const { return m_flag; }
    int32_t GetValue() const { return m_value; }
    CPodFloat GetFactor() const { return m_factor; }
    void SetFlag(uint8_t flag);
    void SetValue(int32_t value);
    void SetFactor(CPodFloat factor);

private:
    uint8_t m_flag = 0;
    int32_t m_value = 0;
    CPodFloat m_factor;
};
