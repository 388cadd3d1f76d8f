#include "r_emt.h"

#include <GL/gl.h>
#if FIRE_EMBERFIELD_VARIANT
#include <GL/freeglut.h>
#endif

#include <cmath>

#include "maths.h"
#include "random_source.h"

namespace {

#if FIRE_EMBERFIELD_VARIANT
constexpr int kRatePerSlot = 25;
constexpr float kFlameCentreAlpha = 0.75f;
#else
constexpr int kRatePerSlot = 10;
constexpr float kFlameCentreAlpha = 0.95f;
#endif

constexpr float kSpawnMass = 0.1f;
constexpr float kSpawnSize = 0.15f;
constexpr float kDrag = 0.1f;
constexpr float kFlameGrowth = 0.00015f;  // size added per tick while a flame
constexpr float kSmokeSize = 0.35f;
constexpr float kSmokeMassDivisor = 1.25f;
constexpr float kWindForce = 0.005f;  // divided by mass squared
constexpr float kSmokeLift = 0.05f;   // smoke is pushed down against the rise
constexpr float kRise = 9.81f;        // upward acceleration of every particle

// Scalings of the random stream's draws. A draw over kDrawRange is a fraction from 0 to 1; the
// difference of two draws over kDrawRange runs from -1 to 1, and over ten times it, from -0.1 to
// 0.1. Both are exact in float, so these are the same quotients as with the literals 32767.0f
// and 327670.0f.
constexpr float kDrawRange = static_cast<float>(kRandomMax);
constexpr float kTenDrawRanges = 10.0f * kDrawRange;

// pi, rounded two ways: the turn about the vertical divides by 3.14159, the tilt by 3.14. Every
// drawn particle depends on both roundings, so neither may be "fixed" on its own.
constexpr float kPiForTurn = 3.14159f;
constexpr float kPiForTilt = 3.14f;

// The fan is a hexagon with upright sides: tips hgt above and below its centre, corners at +-w
// across and 30 degrees above and below the horizontal seen from the centre (0.577350269 is
// tan 30 degrees, 1 / sqrt 3). The width divisor 1.25592606 is sqrt(1 + 1 / sqrt 3); with the tips
// at 0.9 size it makes the hexagon nearly regular (tips at 1.13 w from the centre, not 1.15 w).
constexpr float kFanCornerSlope = 0.577350269f;
constexpr float kFanWidthDivisor = 1.25592606f;

// (a - b) of two fresh draws, a drawn first: the order of evaluation of an expression is
// unspecified, and the stream's order is part of the result.
int drawDifference() {
    const int a = randomDraw();
    const int b = randomDraw();
    return a - b;
}

}  // namespace

r_emt::r_emt(float* position, int spawnRate)
    : rate(spawnRate),
      lastSpawn(0),
      numFlames(0),
      flames(nullptr),
      nextFlame(0),
      tick(0),
      wind(false) {
    pos[0] = position[0];
    pos[1] = position[1];
    pos[2] = position[2];
    // A rate too small for one slot gives an emitter that never spawns.
    numFlames = spawnRate > 0 ? spawnRate / kRatePerSlot : 0;
    flames = new r_flame[numFlames];
    for (int i = 0; i < numFlames; ++i) {
        flames[i].alive = false;
    }
}

r_emt::~r_emt() {
    delete[] flames;
}

void r_emt::r_emt_createFlame() {
    if (nextFlame == numFlames) {
        nextFlame = 0;
    }
    // 64 bits: the product can pass 2^31 only for an emitter far older than any run.
    const long long chance = static_cast<long long>(tick - lastSpawn) * rate;
    // The draw is taken before the empty-ring test, also by an emitter with no slots: every later
    // draw of the stream, the cloth's included, depends on this one being made.
    if (randomDraw() >= chance || numFlames == 0) {
        return;
    }

    r_flame& f = flames[nextFlame];
    f.alive = true;
    f.mass = kSpawnMass;
    f.size = kSpawnSize;
    f.drag = kDrag;
    f.born = tick;
    f.smoke = false;

    const float logRate = std::log(static_cast<float>(rate));
    const float lifeFraction = static_cast<float>(randomDraw()) / kDrawRange;
    f.life = static_cast<int>((lifeFraction + 1.0f) * (logRate * 100.0f));
    f.smokeAt = f.life / 7;

    const float spread = logRate / 10.0f;
    f.pos[0] = pos[0] + static_cast<float>(drawDifference()) * spread / kTenDrawRanges;
    f.pos[1] = pos[1];
    f.pos[2] = pos[2] + static_cast<float>(drawDifference()) * spread / kTenDrawRanges;
    for (float& v : f.vel) {
        v = static_cast<float>(drawDifference()) / kDrawRange;
    }
    f.force[0] = f.force[1] = f.force[2] = 0.0f;

    ++nextFlame;
    lastSpawn = tick;
}

void r_emt::r_emt_update(float dt) {
    ++tick;
    r_emt_createFlame();
    for (int i = 0; i < numFlames; ++i) {
        r_flame& f = flames[i];
        if (!f.alive) {
            continue;
        }
        const int age = tick - f.born;
        if (age > f.life) {
            f.alive = false;
            continue;
        }
        if (!f.smoke) {
            f.size += kFlameGrowth;
            if (age > f.smokeAt) {
                f.smoke = true;
                f.size = kSmokeSize;
                f.vel[1] = f.vel[1] / 2.0f;
                f.mass = f.mass / kSmokeMassDivisor;
            }
        }
        f.force[0] = wind ? kWindForce / (f.mass * f.mass) : 0.0f;
        f.force[1] = 0.0f;
        f.force[2] = 0.0f;
        if (f.smoke) {
            f.force[1] = f.force[1] - kSmokeLift;
        }
        f.vel[0] += dt * (f.force[0] - f.drag * f.vel[0]) / f.mass;
        f.vel[1] += dt * ((f.force[1] - f.drag * f.vel[1]) / f.mass + kRise);
        f.vel[2] += dt * (f.force[2] - f.drag * f.vel[2]) / f.mass;
        f.pos[0] += dt * f.vel[0];
        f.pos[1] += dt * f.vel[1];
        f.pos[2] += dt * f.vel[2];
    }
}

void r_emt::r_emt_draw(float eyeX, float eyeY, float eyeZ) {
    for (int i = 0; i < numFlames; ++i) {
        const r_flame& f = flames[i];
        if (!f.alive) {
            continue;
        }
        glPushMatrix();
        glTranslatef(f.pos[0], f.pos[1], f.pos[2]);

        // Turn about the vertical axis until the fan faces the eye's horizontal direction...
        float h[3] = {eyeX - f.pos[0], 0.0f, eyeZ - f.pos[2]};
        mathsNormalize(h);
        const float c1 = h[2];
        if (c1 > -0.9999f && c1 < 0.9999f) {
            glRotatef(std::acos(c1) * 180.0f / kPiForTurn, -h[1], h[0], 0.0f);
        }
        // ...then tilt it up or down towards the eye. An eye on the particle's vertical line
        // gives NaNs here, which fail both range tests: the fan is then drawn unturned.
        float v[3] = {eyeX - f.pos[0], eyeY - f.pos[1], eyeZ - f.pos[2]};
        mathsNormalize(v);
        const float c2 = h[0] * v[0] + h[1] * v[1] + h[2] * v[2];
        if (c2 > -0.9999f && c2 < 0.9999f) {
            const float tiltAxis = v[1] < 0.0f ? 1.0f : -1.0f;
            glRotatef(std::acos(c2) * 180.0f / kPiForTilt, tiltAxis, 0.0f, 0.0f);
        }

        r_emt_renderParticle(f);
        glPopMatrix();
    }
#if FIRE_EMBERFIELD_VARIANT
    glutPostRedisplay();
#endif
}

void r_emt::r_emt_renderParticle(r_flame flame) {
    const float age = static_cast<float>(tick - flame.born);
    float centre[4];
    float centreEmission[4];
    float rim[4];
    float rimEmission[4];
    if (flame.smoke) {
        const float t = (age / static_cast<float>(flame.life)) / 4.5f;
        const float smokeCentre[4] = {0.5f, 0.5f, 0.5f, 0.12f - t};
        const float smokeRim[4] = {0.5f, 0.5f, 0.5f, 0.0f};
        for (int k = 0; k < 4; ++k) {
            centre[k] = smokeCentre[k];
            centreEmission[k] = 0.0f;
            rim[k] = smokeRim[k];
            rimEmission[k] = 0.0f;
        }
    } else {
        const float t = age / static_cast<float>(2 * flame.smokeAt);
        const float flameCentre[4] = {1.0f - t, 0.55f - t, 0.0f, kFlameCentreAlpha - t};
        const float flameEmission[4] = {1.0f - t, 0.55f - t, 0.0f, 0.75f - t};
        const float flameRim[4] = {1.0f, 0.0f, 0.0f, 0.0f};
        for (int k = 0; k < 4; ++k) {
            centre[k] = flameCentre[k];
            centreEmission[k] = flameEmission[k];
            rim[k] = flameRim[k];
            rimEmission[k] = flameRim[k];
        }
    }

    const float w = flame.size / kFanWidthDivisor;
    const float hgt = flame.size - flame.size / 10.0f;
    const float slope = kFanCornerSlope * w;

    glBegin(GL_TRIANGLE_FAN);
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, centre);
    glMaterialfv(GL_FRONT, GL_EMISSION, centreEmission);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, rim);
    glMaterialfv(GL_FRONT, GL_EMISSION, rimEmission);
    glVertex3f(0.0f, hgt, 0.0f);
    glVertex3f(w, slope, 0.0f);
    glVertex3f(w, -slope, 0.0f);
    glVertex3f(0.0f, -hgt, 0.0f);
    glVertex3f(-w, -slope, 0.0f);
    glVertex3f(-w, slope, 0.0f);
    glVertex3f(0.0f, hgt, 0.0f);
    glEnd();
}

void r_emt::r_emt_setPos(float* position) {
    pos[0] = position[0];
    pos[1] = position[1];
    pos[2] = position[2];
}

void r_emt::r_emt_fade() {
    rate = 0;
}

void r_emt::r_emt_invWind() {
    wind = !wind;
}

#if !FIRE_EMBERFIELD_VARIANT
void r_emt::r_emt_del() {
    delete this;
}
#endif
