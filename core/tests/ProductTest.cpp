/*
 * Tests how CProduct reads and writes its XML description file, how CProductStore reads its
 * category tree, how box-shot pictures are loaded, and which calls mark a product modified. Each
 * test runs in a GUI fixture that holds a private object-factory scope and a temporary folder
 * named after the process id. SetUp empties and recreates that folder, and TearDown removes it.
 * Input descriptions come from the products test-data folder. Files are saved into the temporary
 * folder and then compared byte for byte with the expected XML text.
 */
#include "core/Product.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <wx/image.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/core/GlobalObjFactory.h"
#include "framework/win32/Pathes.h"
#include "wxutil/src/wxutil/SkinManager.h"
#include "wxutil/src/wxutil/WxString.h"
#include "wxutil/src/wxutil/tests/GuiTest.h"

namespace plv::components {
namespace {

namespace fs = std::filesystem;

// The fixture descriptions are only read from this folder. Every file the tests write goes to the
// temporary folder instead.
const fs::path data = fs::path(PLV_TEST_DATA) / "products";

// Reads the file in binary mode so that saved line endings are compared exactly as written. A file
// that cannot be opened gives an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Converts a path to the URI form that loadFromFile takes. The path is passed as UTF-8 so that
// non-ASCII names survive the conversion.
vexa::P<vexa::IURI> uriOf(const fs::path& path) {
    vexa::P<vexa::IURI> uri;
    vexa::pathToUri(uri, vexa::String::fromUTF8(path.string()));
    return uri;
}

orv_lang::CLanguageID language(const char* tag) {
    return orv_lang::CLanguageID(vexa::String(tag), orv_lang::ByLanguageTag);
}

class ProductTest : public wxutil::test::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // A skipped GUI test returns before the image handlers are set up and before the folder is
        // created.
        if (IsSkipped()) return;
        // Both writePicture and the box-shot loading need the PNG handler. Checking for it first
        // avoids registering the handlers twice.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
        // The process id keeps concurrent test processes apart. remove_all clears anything an
        // earlier run with the same id left behind.
        folder = fs::temp_directory_path() / ("plv-product-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Saves a blank PNG of the given size and returns its path. The box-shot test tells pictures
    // apart by their sizes.
    std::string writePicture(const std::string& name, int width, int height) {
        wxImage image(width, height);
        const std::string path = (folder / name).string();
        EXPECT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
        return path;
    }

    vexa::CPrivateObjFactoryScope scope;
    fs::path folder;
};

TEST_F(ProductTest, ADescriptionReadsWithTheDefaultsOfEachAttribute) {
    // The name given here must survive loadFromFile, because reading.pvproduct has no name
    // attribute.
    auto product = vexa::makeObject<CProduct>(nullptr, "Kept name", "");
    product->loadFromFile(uriOf(data / "reading.pvproduct"));
    EXPECT_EQ(product->getName(), "Kept name");  // no "name": the current one stays
    EXPECT_EQ(product->getProductId(), "PRD-1");
    EXPECT_EQ(product->getInstallDir(), "/opt/p");
    EXPECT_EQ(product->getSourceLanguage().toString().toUTF8(), "en-US");
    EXPECT_EQ(product->getTargetLanguage().toString().toUTF8(), "de-DE");
    EXPECT_EQ(product->getProjectFilename(), "PRD-1_en-US_de-DE.pvproj");
    EXPECT_EQ(product->getProgress(), 0);      // "x5" has no leading digits
    EXPECT_TRUE(product->supportsBoxShotLoad());  // "True"
    EXPECT_EQ(product->getBoxShotFile(), "/local/second.jpg");  // the last "boxshot" wins
    // Loading records the file it came from, and saveIfFileExists later writes back to that file.
    EXPECT_EQ(product->getDescriptionFile().utf8_string(), (data / "reading.pvproduct").string());
    EXPECT_FALSE(product->isModified());

    // A file that does not parse changes nothing.
    product->loadFromFile(uriOf(data / "broken.pvproduct"));
    EXPECT_EQ(product->getProductId(), "PRD-1");

    // Each case loads an XML snippet into a fresh product whose box-shot file was preset to
    // "kept".
    struct Case {
        const char* xml;
        const char* id;
        bool loadable;
        const char* boxShot;
    };
    // "<product/>" reads as id "0000" with box-shot loading off, although a default product saves
    // it as "true". "TRUE" is accepted, and the empty <boxshot/> clears the preset file. "1" and
    // "yes" are not taken as true, and with no boxshot element the preset "kept" stays.
    const Case cases[] = {
        {"<product/>", "0000", false, "kept"},
        {R"(<product prod-id="A" SUPPORTS_LOAD_boxshot="TRUE"><boxshot/></product>)", "A", true, ""},
        {R"(<product prod-id="B" SUPPORTS_LOAD_boxshot="1"/>)", "B", false, "kept"},
        {R"(<product prod-id="C" SUPPORTS_LOAD_boxshot="yes"/>)", "C", false, "kept"},
    };
    for (const Case& c : cases) {
        wxStringInputStream stream(c.xml);
        wxXmlDocument document(stream);
        auto fresh = vexa::makeObject<CProduct>();
        fresh->setBoxShotFile("kept");
        fresh->loadFromXml(document.GetRoot());
        EXPECT_EQ(fresh->getProductId(), c.id) << c.xml;
        EXPECT_EQ(fresh->supportsBoxShotLoad(), c.loadable) << c.xml;
        EXPECT_EQ(fresh->getBoxShotFile(), c.boxShot) << c.xml;
    }
}

TEST_F(ProductTest, ADescriptionIsWrittenInItsAttributeOrderWithTheBoxShotLast) {
    // A default product writes only progress, the load flag (true) and an empty boxshot element.
    // Its empty text attributes are left out.
    auto empty = vexa::makeObject<CProduct>();
    empty->saveToFile((folder / "empty.pvproduct").string());
    EXPECT_EQ(readFile(folder / "empty.pvproduct"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<product progress=\"0\" SUPPORTS_LOAD_boxshot=\"true\">\n <boxshot/>\n</product>\n");

    // reading.pvproduct also carries last_source_translation_id and last_target_translation_id,
    // which have no getters here. The expected text shows they survive a load followed by a save.
    auto full = vexa::makeObject<CProduct>();
    full->loadFromFile(uriOf(data / "reading.pvproduct"));
    // A non-ASCII name checks that the file is written as UTF-8.
    full->setName(wxString::FromUTF8("Café"));
    full->setSupportsBoxShotLoad(false);
    const fs::path path = folder / "full.pvproduct";
    full->saveToFile(path.string());
    EXPECT_EQ(readFile(path),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<product name=\"Café\" prod-id=\"PRD-1\" install_dir=\"/opt/p\" last_source_translation_id=\"7\" "
              "last_target_translation_id=\"12\" sourcelanguage=\"en-US\" targetlanguage=\"de-DE\" "
              "project_filename=\"PRD-1_en-US_de-DE.pvproj\" progress=\"0\" SUPPORTS_LOAD_boxshot=\"false\">\n"
              " <boxshot uri=\"/local/second.jpg\"/>\n</product>\n");
    // Saving under a new path makes that path the description file.
    EXPECT_EQ(full->getDescriptionFile().utf8_string(), path.string());

    // Only an existing description file is saved again.
    EXPECT_TRUE(full->saveIfFileExists());
    fs::remove(path);
    // Once the file is deleted, the call returns false and does not recreate it.
    EXPECT_FALSE(full->saveIfFileExists());
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(ProductTest, AFailedWriteIsRaisedAndLeavesTheOldFileWhole) {
    auto product = vexa::makeObject<CProduct>(nullptr, "Name", "ID");
    // The parent folder does not exist. Saving throws and leaves no folder behind.
    EXPECT_ANY_THROW(product->saveToFile((folder / "missing" / "p.pvproduct").string()));
    EXPECT_FALSE(fs::exists(folder / "missing"));

    // A folder in the place of the file cannot be replaced.
    fs::create_directories(folder / "taken.pvproduct");
    // A directory stands where the file should go. The write throws, and the directory survives
    // untouched.
    EXPECT_ANY_THROW(product->saveToFile((folder / "taken.pvproduct").string()));
    EXPECT_TRUE(fs::is_directory(folder / "taken.pvproduct"));

    auto store = vexa::makeObject<CProductStore>();
    // The store reports a failed write by throwing, just as a product does.
    EXPECT_ANY_THROW(store->save((folder / "missing" / "productstore.xml").string()));
}

TEST_F(ProductTest, TheStoreReadsCategoriesOnlyAndRoundTrips) {
    auto store = vexa::makeObject<CProductStore>();
    ASSERT_TRUE(store->load((data / "productstore.xml").string()));
    ASSERT_EQ(store->getCategoryCount(), 2);
    EXPECT_EQ(store->getProductCount(), 0);  // the product directly under the root is ignored
    EXPECT_FALSE(store->findProduct("STRAY"));
    // Category 0, "Installed Products", holds two products of its own and two sub-categories.
    vexa::P<CProductCategory> installed = store->getCategory(0);
    EXPECT_EQ(installed->getName(), "Installed Products");
    EXPECT_EQ(installed->getCategoryCount(), 2);
    EXPECT_EQ(installed->getProductCount(), 2);
    // Own products before sub-categories, sub-categories in order.
    EXPECT_EQ(store->findProduct("WRT")->getName(), "Writer");
    EXPECT_EQ(installed->getCategory(1)->findProduct("WRT")->getName(), "Writer old");
    EXPECT_EQ(store->findProduct("PNT")->getBoxShotFile(), "/boxshots/PNT.png");
    EXPECT_EQ(store->findProduct("UNI")->getName(), wxString::FromUTF8("Café Ünïcode"));
    // Ids are compared with letter case, so "wrt" finds nothing.
    EXPECT_FALSE(store->findProduct("wrt"));

    const fs::path saved = folder / "productstore.xml";
    store->save(saved.string());
    const std::string text = readFile(saved);
    // The root element written is <productsstore>.
    EXPECT_NE(text.find("<productsstore>"), std::string::npos);
    EXPECT_EQ(text.find("STRAY"), std::string::npos);
    EXPECT_NE(text.find("<category>"), std::string::npos);  // an empty name writes no "name"
    auto again = vexa::makeObject<CProductStore>();
    ASSERT_TRUE(again->load(saved.string()));
    again->save((folder / "second.xml").string());
    // A saved store that is loaded and saved again produces identical text.
    EXPECT_EQ(readFile(folder / "second.xml"), text);

    // A file that does not parse keeps what the store holds.
    EXPECT_FALSE(again->load((data / "broken.pvproduct").string()));
    EXPECT_FALSE(again->load((folder / "none.xml").string()));
    EXPECT_EQ(again->getCategoryCount(), 2);
    // clear drops every category.
    again->clear();
    EXPECT_EQ(again->getCategoryCount(), 0);
}

TEST_F(ProductTest, BoxShotFilesAndPictures) {
    auto product = vexa::makeObject<CProduct>(nullptr, "Name", "ID");
    // A web address is refused as a box-shot file.
    product->setBoxShotFile("https://example.invalid/box.png");
    product->setModified(false);
    // A web address is no file: dropped without marking the product.
    EXPECT_FALSE(product->hasBoxShotFile());
    EXPECT_TRUE(product->getBoxShotFile().empty());
    EXPECT_FALSE(product->isModified());

    // Neither box shot nor placeholder: no picture, and the next call tries again.
    vexa::get<wxutil::CSkinManager>()->setSkinFolder(folder.string());
    EXPECT_EQ(product->getBoxShotBitmap(), nullptr);
    writePicture("box_shot_empty.png", 10, 20);
    // The failed call cached nothing, so the placeholder written afterwards is found.
    ASSERT_NE(product->getBoxShotBitmap(), nullptr);
    EXPECT_EQ(product->getBoxShotBitmap()->GetSize(), wxSize(10, 20));

    auto withPicture = vexa::makeObject<CProduct>(nullptr, "Name", "ID2");
    withPicture->setBoxShotFile(writePicture("ID2.png", 200, 100));
    EXPECT_TRUE(withPicture->hasBoxShotFile());
    ASSERT_NE(withPicture->getBoxShotBitmap(), nullptr);
    EXPECT_EQ(withPicture->getBoxShotBitmap()->GetSize(), wxSize(200, 100));
    // Kept once loaded.
    withPicture->setBoxShotFile(writePicture("other.png", 5, 5));
    EXPECT_EQ(withPicture->getBoxShotBitmap()->GetSize(), wxSize(200, 100));
}

TEST_F(ProductTest, SettersMarkTheProductModified) {
    using Setter = void (*)(CProduct&);
    // Each setter is called once on a default product. setSupportsBoxShotLoad(false) changes the
    // default true, and the other setters set values a default product does not have.
    const Setter setters[] = {
        [](CProduct& p) { p.setName("n"); },
        [](CProduct& p) { p.setProductId("i"); },
        [](CProduct& p) { p.setInstallDir("d"); },
        [](CProduct& p) { p.setProjectFilename("f"); },
        [](CProduct& p) { p.setSourceLanguage(language("de-DE")); },
        [](CProduct& p) { p.setTargetLanguage(language("fr-FR")); },
        [](CProduct& p) { p.setProgress(3); },
        [](CProduct& p) { p.setBoxShotFile("b"); },
        [](CProduct& p) { p.setSupportsBoxShotLoad(false); },
    };
    for (Setter set : setters) {
        // Every setter gets a fresh product, so a flag left by one setter cannot hide a missing
        // flag from another.
        auto product = vexa::makeObject<CProduct>();
        set(*product);
        EXPECT_TRUE(product->isModified());
    }
}

}  // namespace
}  // namespace plv::components
