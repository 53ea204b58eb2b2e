// The preview stage behind the menu's screens: a farmyard platform seen by one
// camera, and on it, each shown by its view, the truck gallery's models, the big
// truck, the helicopter and the animal gallery's models. The UI is drawn over
// the camera's picture, so each view leaves its middle open for the model.
// The three look selectors live here too, next to the renderers they paint.
#include <algorithm>
#include <memory>
#include <string>

#include "content/level/LowPoly.h"
#include "content/menu/MenuParts.h"
#include "menu/BigTruckSelectionController.h"
#include "menu/HelicopterSelectionController.h"
#include "menu/MainMenuController.h"
#include "menu/TruckSelectionController.h"
#include "platform/core/Mesh.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderer.h"

namespace fh::content::menu::detail {

namespace {

constexpr Color kSky{0.55f, 0.73f, 0.90f, 1};
constexpr Color kGrass{0.30f, 0.55f, 0.28f, 1};
constexpr Color kPlatform{0.62f, 0.52f, 0.38f, 1};
constexpr Color kTyre{0.08f, 0.08f, 0.09f, 1};
constexpr Color kGlass{0.55f, 0.75f, 0.90f, 1};
constexpr Color kCab{0.22f, 0.24f, 0.28f, 1};
constexpr float kWheelRadius = 0.42f;
constexpr float kDeck = 0.12f;  // the platform's top
// Models stand turned towards the camera, showing their front and one side.
constexpr float kModelYaw = 215;
// Small animals are shown large enough to read: the longest side at least this.
constexpr float kAnimalShownSize = 2.6f;

GameObject* Model(MenuBuild& b, GameObject* parent, std::string name, bool shown = false) {
    GameObject* go = b.Obj(std::move(name), parent, shown);
    go->transform()->set_localPosition({0, kDeck, 0});
    go->transform()->set_localEulerAngles({0, kModelYaw, 0});
    return go;
}

void Wheels(MenuBuild& b, GameObject* model, float halfTrack, std::initializer_list<float> axles) {
    const float d = kWheelRadius * 2;
    int n = 0;
    for (float z : axles)
        for (float x : {-halfTrack, halfTrack})
            Shape(b, model, "Wheel" + std::to_string(n++), {0.36f, d, d}, {x, kWheelRadius, z}, kTyre);
}

// A gallery truck: the cab in the truck's own colour, the body under it painted
// with the chosen look. Returns the body.
Renderer* GalleryTruck(MenuBuild& b, GameObject* parent, std::string name, const ShopItem& item) {
    GameObject* truck = Model(b, parent, std::move(name));
    const Vector3 s = item.size;
    const float base = kWheelRadius + 0.15f;
    const float hull = s.y * 0.45f;
    Renderer* body = Shape(b, truck, "Body", {s.x, hull, s.z}, {0, base + hull / 2, 0}, b.shop.truckLooks[0]);
    const float cabLength = s.z * 0.36f, cabHeight = s.y - hull;
    const float cabZ = s.z / 2 - cabLength / 2;
    Shape(b, truck, "Cabin", {s.x * 0.94f, cabHeight, cabLength}, {0, base + hull + cabHeight / 2, cabZ}, item.colour);
    Shape(b, truck, "Windscreen", {s.x * 0.8f, cabHeight * 0.5f, 0.06f},
          {0, base + hull + cabHeight * 0.58f, cabZ + cabLength / 2 + 0.03f}, kGlass);
    Wheels(b, truck, s.x / 2 - 0.1f, {s.z * 0.3f, -s.z * 0.3f});
    return body;
}

Renderer* BigTruck(MenuBuild& b, GameObject* parent) {
    GameObject* truck = Model(b, parent, "BigTruck", true);
    const float base = kWheelRadius + 0.2f;
    Renderer* body = Shape(b, truck, "Body", {2.6f, 2.8f, 7.2f}, {0, base + 1.4f, -1.4f}, b.shop.bigTruckLooks[0]);
    Shape(b, truck, "Cab", {2.5f, 2.3f, 2.2f}, {0, base + 1.15f, 3.4f}, kCab);
    Shape(b, truck, "Windscreen", {2.1f, 0.9f, 0.06f}, {0, base + 1.7f, 4.53f}, kGlass);
    Shape(b, truck, "Chassis", {2.2f, 0.3f, 9.6f}, {0, base - 0.1f, 0}, kCab);
    Wheels(b, truck, 1.15f, {3.6f, -1.6f, -3.6f});
    return body;
}

void Helicopter(MenuBuild& b, GameObject* parent, HelicopterSelectionController& selector) {
    GameObject* heli = Model(b, parent, "Helicopter", true);
    const ShopTable& t = b.shop;
    selector.HelicopterBody = Shape(b, heli, "Body", {2.4f, 2.2f, 4.6f}, {0, 1.5f, 0.6f}, t.helicopterBody[0]);
    Shape(b, heli, "Canopy", {2.0f, 1.1f, 0.06f}, {0, 1.9f, 2.93f}, kGlass);
    Shape(b, heli, "TailBoom", {0.5f, 0.5f, 4.2f}, {0, 2.0f, -3.5f}, kCab);
    Shape(b, heli, "Mast", {0.25f, 0.5f, 0.25f}, {0, 2.85f, 0.6f}, kCab);
    selector.HelicopterMainRotor =
        Shape(b, heli, "MainRotor", {10.5f, 0.08f, 0.35f}, {0, 3.12f, 0.6f}, t.helicopterMainRotor[0]);
    selector.HelicopterMainRotor->transform()->set_localEulerAngles({0, 35, 0});
    selector.HelicopterTailRotor =
        Shape(b, heli, "TailRotor", {0.08f, 1.6f, 0.25f}, {0.32f, 2.2f, -5.4f}, t.helicopterTailRotor[0]);
    for (float x : {-0.9f, 0.9f}) Shape(b, heli, x < 0 ? "SkidLeft" : "SkidRight", {0.12f, 0.12f, 4.2f}, {x, 0.06f, 0.6f}, kCab);
}

// An animal: body, head and four legs in its colour, scaled up when small.
GameObject* GalleryAnimal(MenuBuild& b, GameObject* parent, std::string name, const ShopItem& item) {
    GameObject* animal = Model(b, parent, std::move(name));
    const Vector3 s = item.size;
    const float shown = std::max(kAnimalShownSize / std::max(s.y, s.z), 1.0f);
    animal->transform()->set_localScale({shown, shown, shown});
    const float legs = s.y * 0.45f;
    const Color dark{item.colour.r * 0.6f, item.colour.g * 0.6f, item.colour.b * 0.6f, 1};
    Shape(b, animal, "Body", {s.x, s.y * 0.4f, s.z * 0.72f}, {0, legs + s.y * 0.2f, -s.z * 0.05f}, item.colour);
    Shape(b, animal, "Head", {s.x * 0.6f, s.y * 0.35f, s.z * 0.28f}, {0, s.y * 0.82f, s.z * 0.4f}, item.colour);
    const float lx = s.x * 0.32f, lz = s.z * 0.26f, leg = std::max(s.x * 0.16f, 0.06f);
    int n = 0;
    for (float z : {lz, -lz})
        for (float x : {-lx, lx}) Shape(b, animal, "Leg" + std::to_string(n++), {leg, legs, leg}, {x, legs / 2, z}, dark);
    return animal;
}

// The farmyard the models stand in: grass, the platform, a barn and a fence behind.
void Yard(MenuBuild& b) {
    Shape(b, b.stage, "Grass", {80, 0.02f, 80}, {0, -0.01f, 0}, kGrass);
    Shape(b, b.stage, "Platform", {9, kDeck * 2, 9}, {0, 0, 0}, kPlatform);
    auto barn = std::make_shared<Mesh>();
    level::LowPoly::Box(*barn, level::Rect::Around({-11, 16}, {10, 8}), 0, 5);
    GameObject* barnObject = b.Obj("Barn", b.stage);
    auto* walls = barnObject->AddComponent<Renderer>();
    walls->set_mesh(barn);
    walls->set_color({0.66f, 0.17f, 0.13f, 1});
    auto roof = std::make_shared<Mesh>();
    level::LowPoly::Gable(*roof, level::Rect::Around({-11, 16}, {10.6f, 8.6f}), 5, 3);
    auto* roofLook = b.Obj("BarnRoof", b.stage)->AddComponent<Renderer>();
    roofLook->set_mesh(roof);
    roofLook->set_color({0.3f, 0.3f, 0.32f, 1});
    for (int i = 0; i < 9; ++i) {
        float x = 2 + 2.5f * static_cast<float>(i);
        Shape(b, b.stage, "FencePost" + std::to_string(i), {0.2f, 1.2f, 0.2f}, {x, 0.6f, 12}, {0.9f, 0.88f, 0.8f, 1});
    }
    Shape(b, b.stage, "FenceRail", {21, 0.15f, 0.1f}, {12, 0.95f, 12}, {0.9f, 0.88f, 0.8f, 1});
}

void AddCamera(MenuBuild& b) {
    GameObject* go = b.Obj("MenuCamera", b.stage);
    go->set_tag("MainCamera");
    go->transform()->set_position({0, 3.4f, -12.5f});
    go->transform()->LookAt(Vector3{0, 1.6f, 0});
    auto* cam = go->AddComponent<Camera>();
    cam->set_fieldOfView(50);
    cam->set_backgroundColor(kSky);
}

void TruckGallery(MenuBuild& b, GameObject* looks) {
    MainMenuController& m = *b.menu;
    GameObject* object = b.Obj("TruckSelectionObject", b.stage, false);
    GameObject* trucks = b.Obj("trucks", object);
    std::vector<Renderer*> bodies;
    for (std::size_t i = 0; i < b.shop.trucks.size(); ++i)
        bodies.push_back(GalleryTruck(b, trucks, "Truck" + std::to_string(i), b.shop.trucks[i]));
    m.TruckSelectionObject = object;
    m.trucks = trucks;
    auto* selector = looks->AddComponent<TruckSelectionController>();
    selector->TruckMesh = bodies.front();
    selector->TruckMaterials = b.shop.truckLooks;
    for (Renderer* body : bodies) b.truckBodies.emplace_back(body);
}

void BigTruckPreview(MenuBuild& b, GameObject* looks) {
    GameObject* object = b.Obj("BigTruckSelectionObject", b.stage, false);
    // The big truck is twice as long: it stands further back to fit the view.
    object->transform()->set_localPosition({0, 0, 2.5f});
    auto* selector = looks->AddComponent<BigTruckSelectionController>();
    selector->TruckMesh = BigTruck(b, object);
    selector->MaxLength = static_cast<int>(ShopTable::kVehicleLooks);
    std::vector<Material>* sets[] = {&selector->TruckMaterialsA, &selector->TruckMaterialsB,
                                     &selector->TruckMaterialsC, &selector->TruckMaterialsD,
                                     &selector->TruckMaterialsE, &selector->TruckMaterialsF};
    for (std::size_t i = 0; i < std::size(sets); ++i) *sets[i] = {b.shop.bigTruckLooks[i]};
    b.menu->BigTruckSelectionObject = object;
}

void HelicopterPreview(MenuBuild& b, GameObject* looks) {
    GameObject* object = b.Obj("HelicopterSelectionObject", b.stage, false);
    object->transform()->set_localPosition({0, 0, 2});
    auto* selector = looks->AddComponent<HelicopterSelectionController>();
    selector->MaxLength = static_cast<int>(ShopTable::kVehicleLooks);
    selector->HelicopterBodyMaterials = b.shop.helicopterBody;
    selector->HelicopterMainRotorMaterials = b.shop.helicopterMainRotor;
    selector->HelicopterTailRotorMaterials = b.shop.helicopterTailRotor;
    Helicopter(b, object, *selector);
    b.menu->HelicopterSelectionObject = object;
}

void AnimalGallery(MenuBuild& b) {
    GameObject* object = b.Obj("AnimalSelectionObject", b.stage, false);
    GameObject* animals = b.Obj("animals", object);
    for (std::size_t i = 0; i < b.shop.animals.size(); ++i)
        GalleryAnimal(b, animals, "Animal" + std::to_string(i), b.shop.animals[i]);
    b.menu->AnimalContent = object;
    b.menu->animals = animals;
}

// What the main menu shows on the stage: the first truck with an animal beside it.
void Showcase(MenuBuild& b) {
    GameObject* show = b.Obj("Showcase", b.stage, false);
    // It wears the truck paint chosen, as the gallery's trucks do.
    b.truckBodies.emplace_back(GalleryTruck(b, show, "Truck", b.shop.trucks.front()));
    show->transform()->Find("Truck")->gameObject()->SetActive(true);
    GameObject* animal = GalleryAnimal(b, show, "Animal", b.shop.animals.front());
    animal->SetActive(true);
    animal->transform()->set_localPosition({3.6f, kDeck, -1.2f});
    animal->transform()->set_localEulerAngles({0, 240, 0});
    b.showcase = show;
}

}  // namespace

void BuildStage(MenuBuild& b) {
    b.stage = b.Obj("MenuStage", nullptr);
    Yard(b);
    AddCamera(b);
    GameObject* looks = b.Obj("LookSelectors", nullptr);
    TruckGallery(b, looks);
    BigTruckPreview(b, looks);
    HelicopterPreview(b, looks);
    AnimalGallery(b);
    Showcase(b);
}

}  // namespace fh::content::menu::detail
