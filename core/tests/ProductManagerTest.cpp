/*
 * Tests CProductManager against a temporary root folder and a machine registry redirected through
 * an environment variable. The tests list installed products from registry keys, with box shots
 * taken from productstore.xml. They create, find and remove product translations, each stored as a
 * pair of files named id_source_target.pvproj and .pvproduct. Ids or stored names that would lead
 * out of the products folder are refused, and saving writes the store and the descriptions. SetUp
 * gives each test a fresh registry, products folder and private object factory.
 */
#include "core/ProductManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "core/ProductFiles.h"
#include "formats/core/tests/TestProject.h"
#include "framework/win32/Pathes.h"
#include "framework/win32/SafeSave.h"
#include "platform/winapi/WinApi.h"
#include "wxutil/src/wxutil/tests/GuiTest.h"

namespace plv::core {
namespace {

namespace fs = std::filesystem;
using components::CProduct;

// A project that writes a small file, as a real one would.
class CWritingProject : public test::CTestProject {
public:
    void saveToFile(const vexa::P<vexa::IURI>& uri) override {
        // Writes the seven bytes "project" through saveFile, so a .pvproj file really appears on
        // disk for productFiles and the link check.
        vexa::win32::saveFile(uri.get(), [](vexa::IOutStream& out) { out.write("project", 7); });
    }
};

orv_lang::CLanguageID language(const char* tag) {
    return orv_lang::CLanguageID(vexa::String(tag), orv_lang::ByLanguageTag);
}

class ProductManagerTest : public wxutil::test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped()) return;
        root = fs::temp_directory_path() / ("plv-products-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "registry");
        ::setenv("PARLAVO_REGISTRY_MACHINE", (root / "registry").c_str(), 1);
        registryResetForTesting();
        products = root / "products";
        // Sets where product descriptions and box shots are kept. Several tests create the
        // products folder themselves before writing into it.
        vexa::get<CProductFolders>()->setFolders(products.string(), (products / "boxshots").string());
    }
    void TearDown() override {
        registryResetForTesting();
        ::unsetenv("PARLAVO_REGISTRY_MACHINE");
        fs::remove_all(root);
    }

    // Seeds HKEY_LOCAL_MACHINE\SOFTWARE\Orvantis\<path> with a text value.
    void seed(const std::u16string& path, const std::u16string& name, const std::u16string& value) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (u"SOFTWARE\\Orvantis\\" + path).c_str(), 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // The byte count includes the terminating null: "PNT" is stored as 4 units, or 8 bytes.
        RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
        RegCloseKey(key);
    }
    std::u16string folder(const std::string& name) {
        fs::create_directories(root / name);
        return vexa::String::fromUTF8((root / name).string()).toU16();
    }
    std::set<std::string> productFiles() {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(products))
            if (entry.is_regular_file() || entry.is_symlink()) names.insert(entry.path().filename().string());
        return names;
    }
    vexa::P<CProduct> translation(const char* id, const char* source, const char* target) {
        auto product = vexa::makeObject<CProduct>(nullptr, "Name", id);
        // An empty tag leaves a language unset. That gives file names with empty parts, such as
        // "PRD-2__.pvproj".
        if (*source) product->setSourceLanguage(language(source));
        if (*target) product->setTargetLanguage(language(target));
        return product;
    }

    vexa::CPrivateObjFactoryScope scope;
    fs::path root;
    fs::path products;
};

TEST_F(ProductManagerTest, InstalledProductsComeFromTheRegistryWithStoredBoxShots) {
    // The expected names are the key names with each "Orvantis" word removed: "Writer Orvantis
    // Orvantis Pro" becomes "Writer Pro".
    seed(u"Orvantis Painter", u"AppDir", folder("painter"));
    seed(u"Orvantis Painter\\orv_inet", u"Product", u"PNT");
    // An empty id under "orv_inet" falls through to "infochannels"...
    seed(u"Writer Orvantis Orvantis Pro", u"AppDir", folder("writer"));
    seed(u"Writer Orvantis Orvantis Pro\\orv_inet", u"Product", u"");
    seed(u"Writer Orvantis Orvantis Pro\\infochannels", u"Product", u"WRT");
    // ...and then to the folder's "product.xml".
    seed(u"Mailer", u"AppDir", folder("mailer"));
    // Mailer has no registry id, so its id "PNT" comes from the product attribute in this file.
    std::ofstream(root / "mailer" / "product.xml") << R"(<?xml version="1.0"?><info product="PNT"/>)";
    // Skipped: no folder, no id, a missing "AppDir", and a blocked name.
    seed(u"Gone", u"AppDir", u"/nonexistent/folder");
    seed(u"Gone\\orv_inet", u"Product", u"GONE");
    seed(u"Nameless", u"AppDir", folder("nameless"));
    seed(u"NoDir\\orv_inet", u"Product", u"NODIR");
    seed(u"Painter Trial", u"AppDir", folder("trial"));
    seed(u"Painter Trial\\orv_inet", u"Product", u"TRIAL");

    fs::create_directories(products);
    // PNT is listed twice. Painter and Mailer are expected to get the first box shot, while WRT is
    // not listed and gets an empty one.
    std::ofstream(products / "productstore.xml") << R"(<productsstore><category name="x">
        <product prod-id="PNT"><boxshot uri="/boxshots/PNT.png"/></product>
        <product prod-id="PNT"><boxshot uri="/boxshots/second.png"/></product></category></productsstore>)";

    auto manager = vexa::makeObject<CProductManager>();
    manager->updateInstalledProducts();
    vexa::P<components::CProductStore> store = manager->getProductStore();
    ASSERT_EQ(store->getCategoryCount(), 2);
    EXPECT_EQ(store->getCategory(0)->getName(), "Installed Products");
    EXPECT_EQ(store->getCategory(1)->getName(), "additional products to install");
    vexa::P<components::CProductCategory> installed = store->getCategory(0);
    // Three of the seven seeded keys count as installed. The expected order is by name, not the
    // order of seeding.
    ASSERT_EQ(installed->getProductCount(), 3);
    struct Expected {
        const char* name;
        const char* id;
        const char* boxShot;
    } expected[] = {{"Mailer", "PNT", "/boxshots/PNT.png"},
                    {"Painter", "PNT", "/boxshots/PNT.png"},
                    {"Writer Pro", "WRT", ""}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(installed->getProduct(i)->getName(), expected[i].name);
        EXPECT_EQ(installed->getProduct(i)->getProductId(), expected[i].id);
        EXPECT_EQ(installed->getProduct(i)->getBoxShotFile(), expected[i].boxShot);
    }
    // The install folder is the AppDir value unchanged.
    EXPECT_EQ(installed->getProduct(1)->getInstallDir().utf8_string(), (root / "painter").string());

    // A second update builds the category anew.
    vexa::P<CProduct> first = installed->getProduct(0);
    manager->updateInstalledProducts();
    // The category object fetched before the update now holds new product objects: the same count,
    // but a different first product.
    EXPECT_EQ(installed->getProductCount(), 3);
    EXPECT_NE(installed->getProduct(0).get(), first.get());
    // A key without products gives an empty list.
    EXPECT_TRUE(manager->findInstalledProducts("HKEY_LOCAL_MACHINE\\SOFTWARE\\Nobody").empty());
}

TEST_F(ProductManagerTest, ProductTranslationsAreCreatedFoundAndRemoved) {
    auto manager = vexa::makeObject<CProductManager>();
    EXPECT_EQ(manager->getProductTranslationCount(), 0);
    auto project = vexa::makeObject<CWritingProject>();

    vexa::P<CProduct> german = translation("PRD-1", "en-US", "de-DE");
    EXPECT_FALSE(manager->hasProductTranslation(*german));
    manager->createProductTranslation(german, project.get());
    vexa::P<CProduct> bare = translation("PRD-2", "", "");
    manager->createProductTranslation(bare, project.get());
    // The ids and language tags give the file names. The project file name is also stored on the
    // product.
    EXPECT_EQ(productFiles(), (std::set<std::string>{"PRD-1_en-US_de-DE.pvproj", "PRD-1_en-US_de-DE.pvproduct",
                                                      "PRD-2__.pvproj", "PRD-2__.pvproduct"}));
    EXPECT_EQ(german->getProjectFilename(), "PRD-1_en-US_de-DE.pvproj");
    EXPECT_TRUE(manager->hasProductTranslation(*translation("PRD-1", "en-US", "de-DE")));
    EXPECT_FALSE(manager->hasProductTranslation(*translation("PRD-1", "en-US", "fr-FR")));
    // Lookup compares the id with its case and the target language, so "prd-1" and fr-FR both
    // miss.
    EXPECT_FALSE(manager->hasProductTranslation(*translation("prd-1", "en-US", "de-DE")));

    // A new manager reads the descriptions back.
    auto reread = vexa::makeObject<CProductManager>();
    ASSERT_EQ(reread->getProductTranslationCount(), 2);
    EXPECT_TRUE(reread->hasProductTranslation(*german));

    // A product that is not listed deletes nothing, even with files of its name.
    manager->removeProductTranslation(translation("PRD-1", "en-US", "de-DE"));
    EXPECT_EQ(productFiles().size(), 4u);
    // Removal deletes the files the translation was made with, also after its
    // languages changed.
    german->setTargetLanguage(language("fr-FR"));
    // Removal goes by the file names stored at creation, so the de-DE files are deleted even
    // though the target is now fr-FR.
    manager->removeProductTranslation(german);
    EXPECT_EQ(productFiles(), (std::set<std::string>{"PRD-2__.pvproj", "PRD-2__.pvproduct"}));
    EXPECT_EQ(manager->getProductTranslationCount(), 1);
    EXPECT_EQ(manager->getProductTranslation(0).get(), bare.get());
}

TEST_F(ProductManagerTest, HostileIdsAreRefusedAndWriteOrDeleteNothing) {
    auto manager = vexa::makeObject<CProductManager>();
    auto project = vexa::makeObject<CWritingProject>();
    fs::create_directories(root / "outside");
    // The ids cover parent steps, both kinds of slash, a drive prefix, a leading dot, the empty id
    // and a line break.
    for (const char* id : {"../x", "a/b", "..\\x", "C:x", ".hidden", "", "x\ny"}) {
        vexa::P<CProduct> product = translation(id, "en-US", "de-DE");
        try {
            manager->createProductTranslation(product, project.get());
            ADD_FAILURE() << "accepted " << id;
        } catch (const CExceptionUnsafeProductFile& error) {
            EXPECT_NE(error.getMessage().toUTF8().find("cannot be used in a file name"), std::string::npos);
        }
    }
    EXPECT_TRUE(productFiles().empty());
    EXPECT_TRUE(fs::is_empty(root / "outside"));
    EXPECT_EQ(manager->getProductTranslationCount(), 0);

    // A link in the products folder would carry the write elsewhere.
    fs::create_symlink(root / "outside" / "target", products / "LNK_en-US_de-DE.pvproj");
    EXPECT_THROW(manager->createProductTranslation(translation("LNK", "en-US", "de-DE"), project.get()),
                 CExceptionUnsafeProductFile);
    EXPECT_FALSE(fs::exists(root / "outside" / "target"));

    // A listed description whose file names lead outside deletes nothing.
    std::ofstream(root / "outside" / "victim.pvproj") << "keep";
    // A hand-made description with parent steps in both the id and the project file name. It still
    // loads, so the check must happen at removal.
    std::ofstream(products / "evil.pvproduct")
        << R"(<product prod-id="../outside/victim" project_filename="../outside/victim.pvproj"/>)";
    auto reread = vexa::makeObject<CProductManager>();
    ASSERT_EQ(reread->getProductTranslationCount(), 1);
    EXPECT_THROW(reread->removeProductTranslation(reread->getProductTranslation(0)), CExceptionUnsafeProductFile);
    EXPECT_TRUE(fs::exists(root / "outside" / "victim.pvproj"));
}

TEST_F(ProductManagerTest, SavingWritesTheStoreAndModifiedDescriptions) {
    auto manager = vexa::makeObject<CProductManager>();
    auto project = vexa::makeObject<CWritingProject>();
    vexa::P<CProduct> kept = translation("KEEP", "en-US", "de-DE");
    vexa::P<CProduct> gone = translation("GONE", "en-US", "de-DE");
    manager->createProductTranslation(kept, project.get());
    manager->createProductTranslation(gone, project.get());
    kept->setProgress(55);
    gone->setProgress(10);
    // GONE's description is deleted from disk before saving. The save clears both modified flags
    // but does not write GONE's file back.
    fs::remove(products / "GONE_en-US_de-DE.pvproduct");
    // A product added to the second category must reach the saved productstore.xml.
    manager->getProductStore()->getCategory(1)->addProduct(vexa::makeObject<CProduct>(nullptr, "Extra", "EXT"));
    manager->save();
    EXPECT_FALSE(kept->isModified());
    EXPECT_FALSE(gone->isModified());
    EXPECT_FALSE(fs::exists(products / "GONE_en-US_de-DE.pvproduct"));

    auto reread = vexa::makeObject<CProductManager>();
    ASSERT_EQ(reread->getProductTranslationCount(), 1);
    EXPECT_EQ(reread->getProductTranslation(0)->getProgress(), 55);
    auto store = vexa::makeObject<components::CProductStore>();
    ASSERT_TRUE(store->load((products / "productstore.xml").string()));
    EXPECT_TRUE(store->findProduct("EXT"));

    // A store file that cannot be replaced is reported.
    fs::remove(products / "productstore.xml");
    // A folder in place of the store file makes the write fail, and save must report that by
    // throwing.
    fs::create_directories(products / "productstore.xml");
    EXPECT_ANY_THROW(manager->save());
}

}  // namespace
}  // namespace plv::core
