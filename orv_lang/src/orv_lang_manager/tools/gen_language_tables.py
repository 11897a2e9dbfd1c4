#!/usr/bin/env python3
"""Generate the language, country and locale tables of the program.

Usage:
  gen_language_tables.py            write the two .inc files from data/*.tsv
  gen_language_tables.py extract    refresh data/*.tsv from the system's
                                    iso-codes package and Python's locale table

The outputs are checked in, so the build never runs this script and needs
neither Python nor the iso-codes package:
  orv_lang/src/orv_lang_manager/LanguageTables.inc  the language table (485
      rows in the order below) and the country table (247 rows in the order
      below), read by orv_lang::CLanguageID;
  platform/winapi/LocaleTable.inc  Windows locale ids with their ISO 639 and
      ISO 3166 codes, read by the platform's locale functions.

The codes and their order are the program's own (files, settings and lists
depend on them); the English names come from the ISO lists. Any difference
between the data and the expected rows stops the script, so a changed
iso-codes release cannot slip into the tables unnoticed.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
LIBRARY = os.path.dirname(HERE)
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(LIBRARY)))
DATA = os.path.join(LIBRARY, "data")
LANGUAGES_TSV = os.path.join(DATA, "iso_639-2.tsv")
COUNTRIES_TSV = os.path.join(DATA, "iso_3166-1.tsv")
LOCALES_TSV = os.path.join(DATA, "windows_lcid.tsv")
LANGUAGE_OUTPUT = os.path.join(LIBRARY, "LanguageTables.inc")
LOCALE_OUTPUT = os.path.join(ROOT, "platform", "winapi", "LocaleTable.inc")

ISO_CODES = "/usr/share/iso-codes/json"

# The first column of the language table, in table order. Languages with a
# bibliographic and a terminology code carry both, bibliographic first.
LANGUAGE_ORDER = """
aar abk ace ach ada ady afa afh afr ain aka akk alb/sqi ale alg alt amh ang anp
apa ara arc arg arm/hye arn arp art arw asm ast ath aus ava ave awa aym aze bad
bai bak bal bam ban baq/eus bas bat bej bel bem ben ber bho bih bik bin bis bla
bnt bos bra bre btk bua bug bul bur/mya byn cad cai car cat cau ceb cel cha chb
che chg chi/zho chk chm chn cho chp chr chu chv chy cmc cop cor cos cpe cpf cpp
cre crh crp csb cus cze/ces dak dan dar day del den dgr din div doi dra dsb dua
dum dut/nld dyu dzo efi egy eka elx eng enm epo est ewe ewo fan fao fat fij fil
fin fiu fon fre/fra frm fro frr frs fry ful fur gaa gay gba gem geo/kat ger/deu
gez gil gla gle glg glv gmh goh gon gor got grb grc gre/ell grn gsw guj gwi hai
hat hau haw heb her hil him hin hit hmn hmo hrv hsb hun hup iba ibo ice/isl ido
iii ijo iku ile ilo ina inc ind ine inh ipk ira iro ita jav jbo jpn jpr jrb kaa
kab kac kal kam kan kar kas kau kaw kaz kbd kha khi khm kho kik kin kir kmb kok
kom kon kor kos kpe krc krl kro kru kua kum kur kut lad lah lam lao lat lav lez
lim lin lit lol loz ltz lua lub lug lui lun luo lus mac/mkd mad mag mah mai mak
mal man mao/mri map mar mas may/msa mdf mdr men mga mic min mis mkh mlg mlt mnc
mni mno moh mon mos mul mun mus mwl mwr myn myv nah nai nap nau nav nbl nde ndo
nds nep new nia nic niu nno nob nog non nor nqo nso nub nwc nya nym nyn nyo nzi
oci oji ori orm osa oss ota oto paa pag pal pam pan pap pau peo per/fas phi phn
pli pol pon por pra pro pus qaa-qtz que raj rap rar roa roh rom rum/ron run rup
rus sad sag sah sai sal sam san sas sat scn sco sel sem sga sgn shn sid sin sio
sit sla slo/slk slv sma sme smi smj smn smo sms sna snd snk sog som son sot spa
srd srn srp srr ssa ssw suk sun sus sux swa swe syc syr tah tai tam tat tel tem
ter tet tgk tgl tha tib/bod tig tir tiv tkl tlh tli tmh tog ton tpi tsi tsn tso
tuk tum tup tur tut tvl twi tyv udm uga uig ukr umb und urd uzb vai ven vie vol
vot wak wal war was wel/cym wen wln wol xal xho yao yap yid yor ypk zap zbl zen
zha znd zul zun zxx zza
""".split()
EXPECTED_LANGUAGES = 485
EXPECTED_ISO639_1 = 184

# The country table's codes, in table order (by English name as the list
# stood when the order was fixed; later renamings do not move a row).
COUNTRY_ORDER = """
AF AX AL DZ AS AD AO AI AQ AG AR AM AW AU AT AZ BS BH BD BB BY BE BZ BJ BM BT BO
BA BW BV BR IO BN BG BF BI KH CM CA CV KY CF TD CL CN CX CC CO KM CG CD CK CR CI
HR CU CY CZ DK DJ DM DO EC EG SV GQ ER EE ET FK FO FJ FI FR GF PF TF GA GM GE DE
GH GI GR GL GD GP GU GT GG GN GW GY HT HM VA HN HK HU IS IN ID IR IQ IE IM IL IT
JM JP JE JO KZ KE KI KP KR KW KG LA LV LB LS LR LY LI LT LU MO MK MG MW MY MV ML
MT MH MQ MR MU YT MX FM MD MC MN ME MS MA MZ MM NA NR NP NL AN NC NZ NI NE NG NU
NF MP NO OM PK PW PS PA PG PY PE PH PN PL PT PR QA RE RO RU RW BL SH KN LC MF PM
VC WS SM ST SA SN RS SC SL SG SK SI SB SO ZA GS ES LK SD SR SJ SZ SE CH SY TW TJ
TZ TH TL TG TK TO TT TN TR TM TC TV UG UA AE GB US UM UY UZ VU VE VN VG VI WF EH
YE YU ZM ZW
""".split()
EXPECTED_COUNTRIES = 247

# Rows whose name the program fixes itself: two codes the current list has
# withdrawn, and Saint Martin, which the program names without the
# "(French part)" that the list added later.
COUNTRY_NAMES_GIVEN = {
    "AN": "Netherlands Antilles",
    "YU": "Yugoslavia",
    "MF": "Saint Martin",
}

# Names as the tables must spell them; a change in the capitalisation rule or
# in the source data shows up here first.
COUNTRY_NAME_CHECKS = {
    "AG": "Antigua And Barbuda",
    "CD": "Congo, The Democratic Republic Of The",
    "KP": "Korea, Democratic People'S Republic Of",
    "CI": "C\u00f4te D'Ivoire",
    "HM": "Heard Island And Mcdonald Islands",
    "VI": "Virgin Islands, U.S.",
    "ME": "Montenegro",
    "RS": "Serbia",
    "BL": "Saint Barth\u00e9lemy",
    "MF": "Saint Martin",
    "AN": "Netherlands Antilles",
    "YU": "Yugoslavia",
    "DE": "Germany",
}
LANGUAGE_NAME_CHECKS = {
    "dut/nld": "Dutch; Flemish",
    "gre/ell": "Greek, Modern (1453-)",
    "qaa-qtz": "Reserved for local use",
    "ger/deu": "German",
    "eng": "English",
}

# Entries of Python's table that disagree with the published Windows locale
# table: wrong language codes (Khmer is "km", Divehi "dv"; "wen" is the group
# of Sorbian languages, not Upper Sorbian; Dari and Tamazight have their own
# codes), wrong region codes (Jamaica is JM, Uruguay UY, Caribbean the UN
# region 029), and 0x4809, which is English (Singapore), not a second
# English (India).
LOCALE_CORRECTIONS = {
    0x042E: "hsb_DE",
    0x0453: "km_KH",
    0x0465: "dv_MV",
    0x046C: "nso_ZA",
    0x048C: "prs_AF",
    0x085F: "tzm_DZ",
    0x2009: "en_JM",
    0x2409: "en_029",
    0x380A: "es_UY",
    0x4809: "en_SG",
}
# Spot checks of the locale table after the corrections.
LOCALE_CHECKS = {
    0x0407: ("de", "DE"),
    0x0409: ("en", "US"),
    0x0809: ("en", "GB"),
    0x0C0A: ("es", "ES"),
    0x0422: ("uk", "UA"),
    0x4809: ("en", "SG"),
}


def fail(message):
    sys.exit("gen_language_tables: error: " + message)


# ---- extraction ---------------------------------------------------------------


def write_tsv(path, header, rows):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\t".join(header) + "\n")
        for row in rows:
            for cell in row:
                if "\t" in cell or "\n" in cell:
                    fail("%s: a cell holds a tab or line end: %r" % (path, cell))
            f.write("\t".join(row) + "\n")


def extract():
    """Copy the columns the tables need from iso-codes and Python."""
    import locale

    with open(os.path.join(ISO_CODES, "iso_639-2.json"), encoding="utf-8") as f:
        languages = json.load(f)["639-2"]
    write_tsv(
        LANGUAGES_TSV,
        ["alpha_3", "bibliographic", "alpha_2", "name"],
        [[r["alpha_3"], r.get("bibliographic", ""), r.get("alpha_2", ""), r["name"]] for r in languages],
    )
    with open(os.path.join(ISO_CODES, "iso_3166-1.json"), encoding="utf-8") as f:
        countries = json.load(f)["3166-1"]
    write_tsv(COUNTRIES_TSV, ["alpha_2", "name"], [[r["alpha_2"], r["name"]] for r in countries])
    write_tsv(
        LOCALES_TSV,
        ["lcid", "locale"],
        [["0x%04X" % lcid, name] for lcid, name in sorted(locale.windows_locale.items())],
    )
    print("wrote %s, %s, %s" % (LANGUAGES_TSV, COUNTRIES_TSV, LOCALES_TSV))


# ---- generation -----------------------------------------------------------------


def read_tsv(path, header):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if not lines or lines[0].split("\t") != header:
        fail("%s: expected the header %s" % (path, "\t".join(header)))
    rows = []
    for number, line in enumerate(lines[1:], 2):
        cells = line.split("\t")
        if len(cells) != len(header):
            fail("%s:%d: expected %d cells, found %d" % (path, number, len(header), len(cells)))
        rows.append(cells)
    return rows


def title_case(name):
    """Every letter that follows a letter in lower case, every other in upper.

    So a word begins after a blank, an apostrophe, a hyphen, an opening
    parenthesis or a full stop ("People'S", "Guinea-Bissau", "U.S.").
    """
    out = []
    previous_is_letter = False
    for c in name:
        if c.isalpha():
            out.append(c.lower() if previous_is_letter else c.upper())
            previous_is_letter = True
        else:
            out.append(c)
            previous_is_letter = False
    return "".join(out)


def language_rows():
    by_entry = {}
    for alpha_3, bibliographic, alpha_2, name in read_tsv(LANGUAGES_TSV, ["alpha_3", "bibliographic", "alpha_2", "name"]):
        entry = bibliographic + "/" + alpha_3 if bibliographic else alpha_3
        if entry in by_entry:
            fail("language %s appears twice in %s" % (entry, LANGUAGES_TSV))
        by_entry[entry] = (alpha_2, name)

    if len(LANGUAGE_ORDER) != EXPECTED_LANGUAGES or len(set(LANGUAGE_ORDER)) != EXPECTED_LANGUAGES:
        fail("the language order must list %d distinct entries" % EXPECTED_LANGUAGES)
    rows = []
    for entry in LANGUAGE_ORDER:
        if entry not in by_entry:
            fail("language %s is missing from %s" % (entry, LANGUAGES_TSV))
        if len(entry) not in (3, 7):
            fail("language entry %s has neither 3 nor 7 characters" % entry)
        alpha_2, name = by_entry[entry]
        rows.append((entry, alpha_2, name))

    with_code = sum(1 for _, alpha_2, _ in rows if alpha_2)
    if with_code != EXPECTED_ISO639_1:
        fail("%d languages have a two-letter code, expected %d" % (with_code, EXPECTED_ISO639_1))
    # Rows must differ in what comparisons look at, so that equal IDs mean
    # one row.
    for column, label in ((0, "entry"), (2, "name")):
        seen = set()
        for row in rows:
            key = row[column].lower()
            if key in seen:
                fail("two languages share the %s %s" % (label, row[column]))
            seen.add(key)
    codes = [r[1].lower() for r in rows if r[1]]
    if len(codes) != len(set(codes)):
        fail("two languages share a two-letter code")
    if any(len(code) != 2 or not code.isascii() or not code.isalpha() for code in codes):
        fail("a two-letter code is not two ASCII letters")
    names = {entry: name for entry, _, name in rows}
    for entry, expected in LANGUAGE_NAME_CHECKS.items():
        if names[entry] != expected:
            fail("language %s is named %r, expected %r" % (entry, names[entry], expected))
    return rows


def country_rows():
    listed = {}
    for alpha_2, name in read_tsv(COUNTRIES_TSV, ["alpha_2", "name"]):
        if alpha_2 in listed:
            fail("country %s appears twice in %s" % (alpha_2, COUNTRIES_TSV))
        listed[alpha_2] = name

    if len(COUNTRY_ORDER) != EXPECTED_COUNTRIES or len(set(COUNTRY_ORDER)) != EXPECTED_COUNTRIES:
        fail("the country order must list %d distinct codes" % EXPECTED_COUNTRIES)
    rows = []
    for code in COUNTRY_ORDER:
        if code in COUNTRY_NAMES_GIVEN:
            name = COUNTRY_NAMES_GIVEN[code]
        elif code in listed:
            name = listed[code]
        else:
            fail("country %s is missing from %s" % (code, COUNTRIES_TSV))
        if len(code) != 2 or not code.isascii() or not code.isupper():
            fail("country code %s is not two upper-case letters" % code)
        rows.append((code, title_case(name)))

    names = dict(rows)
    if len({n.lower() for n in names.values()}) != len(names):
        fail("two countries share a name")
    for code, expected in COUNTRY_NAME_CHECKS.items():
        if names[code] != expected:
            fail("country %s is named %r, expected %r" % (code, names[code], expected))
    return rows


def locale_rows():
    rows = {}
    for lcid_text, name in read_tsv(LOCALES_TSV, ["lcid", "locale"]):
        lcid = int(lcid_text, 16)
        if lcid in rows:
            fail("locale id %s appears twice in %s" % (lcid_text, LOCALES_TSV))
        rows[lcid] = name
    for lcid, name in LOCALE_CORRECTIONS.items():
        if lcid not in rows:
            fail("locale id 0x%04X to correct is missing from %s" % (lcid, LOCALES_TSV))
        rows[lcid] = name

    out = []
    for lcid in sorted(rows):
        parts = rows[lcid].split("_")
        if len(parts) != 2 or not all(p.isascii() and p.isalnum() for p in parts):
            fail("locale 0x%04X has the name %r, expected language_REGION" % (lcid, rows[lcid]))
        if not 0 < lcid <= 0xFFFF:
            fail("locale id 0x%X is out of range" % lcid)
        out.append((lcid, parts[0], parts[1]))
    table = {lcid: (language, region) for lcid, language, region in out}
    for lcid, expected in LOCALE_CHECKS.items():
        if table.get(lcid) != expected:
            fail("locale 0x%04X is %r, expected %r" % (lcid, table.get(lcid), expected))
    return out


def wide(text):
    """A UTF-16 literal with everything outside printable ASCII escaped."""
    out = ['u"']
    for c in text:
        code = ord(c)
        if c in '"\\':
            out.append("\\" + c)
        elif 0x20 <= code < 0x7F:
            out.append(c)
        elif code <= 0xFFFF:
            out.append("\\u%04x" % code)
        else:
            fail("%r lies outside the Basic Multilingual Plane" % text)
    out.append('"')
    return "".join(out)


HEADER = "// Generated by orv_lang/src/orv_lang_manager/tools/gen_language_tables.py; do not edit.\n"


def write(path, text):
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(text)
    print("wrote " + path)


def generate():
    languages = language_rows()
    countries = country_rows()
    locales = locale_rows()

    lines = [HEADER, "// ISO 639-2 entry, ISO 639-1 code (empty when none), English name.\n"]
    lines.append("constexpr LanguageRow languageTable[%d] = {\n" % len(languages))
    for entry, alpha_2, name in languages:
        lines.append("    {%s, %s, %s},\n" % (wide(entry), wide(alpha_2), wide(name)))
    lines.append("};\n\n// ISO 3166-1 alpha-2 code, English short name.\n")
    lines.append("constexpr CountryRow countryTable[%d] = {\n" % len(countries))
    for code, name in countries:
        lines.append("    {%s, %s},\n" % (wide(code), wide(name)))
    lines.append("};\n")
    write(LANGUAGE_OUTPUT, "".join(lines))

    lines = [HEADER, "// Locale id, ISO 639 language code, region code; sorted by locale id.\n"]
    lines.append("constexpr LocaleRow localeTable[%d] = {\n" % len(locales))
    for lcid, language, region in locales:
        lines.append("    {0x%04X, %s, %s},\n" % (lcid, wide(language), wide(region)))
    lines.append("};\n")
    write(LOCALE_OUTPUT, "".join(lines))


if __name__ == "__main__":
    if sys.argv[1:] == ["extract"]:
        extract()
    elif not sys.argv[1:]:
        generate()
    else:
        sys.exit(__doc__)
