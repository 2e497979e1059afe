/*
 * Defines the demo catalogue's data and helpers: amount rounding and text, the scale seed, the
 * product families, the name lists, company names, the accounts the data uses and each company's
 * logo. The lists are statics built once. The generator reads them by index or through Rng::pick,
 * which takes the next draw modulo the list's size. Reordering or resizing any list therefore
 * changes the data generated from the same seed.
 */
#include "suite/demo/DemoCatalogue.h"

#include <cstdlib>

namespace lirva::suite::demo {

// Rounds to cents, halves away from zero as std::round does: 12.3456 becomes 1234.56, then 1235,
// then 12.35.
double money(double value)
{
    return std::round(value * 100.0) / 100.0;
}

// An amount as the users type it into a text field: decimal comma.
std::string amountText(double value)
{
    // Works in whole cents so the two decimals are exact. 1234.5 gives 123450 cents, hence "1234,"
    // and "50"; 3.07 gives 307, "3," and a rest of 7 padded to "07". No thousands separator is
    // written.
    const long long cents = std::llround(value * 100.0);
    std::string text = std::to_string(cents / 100) + ",";
    const long long rest = std::llabs(cents % 100);
    if (rest < 10)
        text += "0";
    return text + std::to_string(rest);
}

// The same seed for a scale on every platform (FNV-1a of its name).
std::uint64_t seedOf(const char* name)
{
    // The 64-bit FNV offset basis and prime. Each byte is read as unsigned, so accented letters
    // hash alike whether char is signed or not.
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const char* p = name; *p; ++p)
        h = (h ^ std::uint64_t(static_cast<unsigned char>(*p))) * 0x100000001b3ull;
    return h;
}

const std::vector<FamilyDef>& families()
{
    // Family codes run 1 to 8. The generator codes a family's groups as code × 100 plus their
    // position from 1, so the order of each groups list fixes the group codes: Massas is 202.
    static const std::vector<FamilyDef> list = {
        {1,
         "Bebidas",
         {"Refrigerantes", "Cervejas", "Águas Minerais", "Sucos e Néctares", "Energéticos"},
         {"Refrigerante Guaraná", "Refrigerante Cola", "Cerveja Pilsen", "Água Mineral sem Gás",
          "Suco de Maracujá", "Néctar de Pêssego", "Energético Tropical", "Água Tônica"}},
        {2,
         "Mercearia",
         {"Arroz e Feijão", "Massas", "Óleos e Azeites", "Açúcar e Café", "Enlatados"},
         {"Arroz Agulhinha", "Feijão Carioca", "Macarrão Parafuso", "Óleo de Soja",
          "Azeite Extravirgem", "Açúcar Cristal", "Café Torrado e Moído",
          "Milho Verde em Conserva"}},
        {3,
         "Limpeza",
         {"Detergentes", "Desinfetantes", "Sabão em Pó", "Esponjas e Panos"},
         {"Detergente Neutro", "Desinfetante Lavanda", "Sabão em Pó Multiação",
          "Esponja Dupla Face", "Água Sanitária", "Limpador Multiuso"}},
        {4,
         "Higiene",
         {"Sabonetes", "Xampus", "Creme Dental", "Papel Higiênico"},
         {"Sabonete Glicerinado", "Xampu Anticaspa", "Creme Dental Menta",
          "Papel Higiênico Folha Dupla", "Condicionador Hidratação"}},
        {5,
         "Laticínios",
         {"Leites", "Queijos", "Iogurtes", "Manteigas"},
         {"Leite Longa Vida Integral", "Queijo Muçarela", "Iogurte de Morango", "Manteiga com Sal",
          "Requeijão Cremoso"}},
        {6,
         "Congelados",
         {"Carnes", "Pratos Prontos", "Sorvetes"},
         {"Peito de Frango Congelado", "Lasanha à Bolonhesa", "Sorvete de Flocos",
          "Pão de Queijo Congelado"}},
        {7,
         "Bazar",
         {"Descartáveis", "Utilidades"},
         {"Copo Descartável", "Guardanapo de Papel", "Pano de Prato", "Vela Aromática"}},
        {8,
         "Pet",
         {"Rações", "Petiscos"},
         {"Ração para Cães Adultos", "Ração para Gatos", "Petisco Bifinho"}},
    };
    return list;
}

const std::vector<const char*> kBrands = {"Sabor do Sul", "Bom Gosto", "Estrela",     "Serra Azul",
                                          "Vale Verde",   "Tropical",  "Nossa Terra", "Campo Belo",
                                          "Primavera",    "São Jorge"};
const std::vector<const char*> kSizes = {"200 g",  "500 g", "1 kg", "5 kg", "350 ml",
                                         "600 ml", "1 L",   "2 L",  "12 un"};
// kCities and kUf are read with the same index, so both lists keep the same length and order:
// index 1, Ribeirão Preto, is in SP.
const std::vector<const char*> kCities = {"São Paulo",
                                          "Ribeirão Preto",
                                          "Curitiba",
                                          "Florianópolis",
                                          "Goiânia",
                                          "Belém",
                                          "Maceió",
                                          "Cuiabá",
                                          "Uberlândia",
                                          "Londrina",
                                          "Niterói",
                                          "Jundiaí",
                                          "São José dos Campos",
                                          "Vitória",
                                          "Porto Alegre",
                                          "Maringá",
                                          "Feira de Santana",
                                          "Petrópolis",
                                          "Itajaí",
                                          "Juazeiro do Norte"};
const std::vector<const char*> kUf = {"SP", "SP", "PR", "SC", "GO", "PA", "AL", "MT", "MG", "PR",
                                      "RJ", "SP", "SP", "ES", "RS", "PR", "BA", "RJ", "SC", "CE"};
const std::vector<const char*> kSurnames = {
    "Araújo",   "Conceição", "Gonçalves", "Magalhães", "Simões",  "Brandão",   "Nogueira",
    "Assunção", "Guimarães", "Louredo",   "Falcão",    "Peçanha", "Sebastião", "Estevão",
    "Camargo",  "Ribeiro",   "Damião",    "Figueiró",  "Queirós", "Barbosa"};
const std::vector<const char*> kShops = {"Mercearia",  "Supermercado", "Padaria", "Restaurante",
                                         "Lanchonete", "Mercado",      "Empório", "Açougue",
                                         "Hotel",      "Bar e Lanches"};
const std::vector<const char*> kIndustries = {
    "Indústria de Bebidas",     "Cooperativa Agroindustrial", "Laticínios",  "Alimentos",
    "Distribuidora de Higiene", "Química Industrial",         "Frigorífico", "Moinho"};

const std::vector<const char*> kCompanyNames = {
    "Distribuidora São João de Alimentos Ltda", "Comercial Paraná Distribuição S/A",
    "Atacadão Nordeste Comércio de Bebidas Ltda", "Distribuidora Goiás Alimentos Ltda",
    "Mercantil Minas Gerais Atacadista S/A"};
const char* const kHiddenCompanyName = "Holding Conceição Participações S/A (acesso restrito)";

// Codes start at 1. Codes 1 to 5 take the named companies in order, and any higher code gets a
// generic name: 7 gives "Distribuidora Regional 7 Ltda".
std::string companyName(int code)
{
    if (std::size_t(code) <= kCompanyNames.size())
        return kCompanyNames[std::size_t(code - 1)];
    return "Distribuidora Regional " + std::to_string(code) + " Ltda";
}

// Every code in these two lists is also an account that Generator::masters writes to the chart.
const std::vector<int> kExpenseAccounts = {200, 201, 205, 210, 215, 220, 225, 230,
                                           240, 245, 250, 255, 260, 265, 270};
const std::vector<int> kLoanAccounts = {49, 362, 1021, 1006, 1008, 1061, 128, 1067, 1071, 1073};

std::vector<unsigned char> logoBitmap(int company)
{
    // An uncompressed BMP: a 14-byte file header and a 40-byte info header make 54 bytes, then the
    // pixels. Rows are padded to a multiple of four bytes. 96 pixels of three bytes make 288,
    // already a multiple, so the image is 288 × 36 = 10368 bytes and the file 10422.
    const int width = 96, height = 36;
    const int rowBytes = (width * 3 + 3) & ~3;
    const int imageSize = rowBytes * height;
    std::vector<unsigned char> bmp(54 + std::size_t(imageSize), 0);
    // Stores a 32-bit value little-endian, as BMP header fields are kept.
    auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp[std::size_t(at + i)] = static_cast<unsigned char>(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    // Header fields by offset: file size, pixel data offset, info header size, width, height, one
    // plane, 24 bits per pixel, image size. Compression at offset 30 stays zero, that is,
    // uncompressed.
    put32(2, std::uint32_t(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, std::uint32_t(width));
    put32(22, std::uint32_t(height));
    bmp[26] = 1;
    bmp[28] = 24;
    put32(34, std::uint32_t(imageSize));
    const unsigned char hues[][3] = {{40, 110, 200}, {30, 150, 60},  {200, 90, 30},
                                     {150, 40, 140}, {20, 130, 150}, {90, 90, 90}};
    // Six hues cycle with the company code from 1, so company 7 gets the first hue again.
    const unsigned char* hue = hues[(company - 1) % 6];
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* px = &bmp[std::size_t(54 + y * rowBytes + x * 3)];
            // A positive height stores rows bottom up, so the band rows, those above the middle,
            // show in the upper half. The band colours two of every three 8-pixel columns, shifted
            // by the company code. Each pixel is written blue, green, red.
            const bool frame = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
            const bool band = y > height / 2 && (x / 8 + company) % 3 != 0;
            unsigned char r = 255, g = 255, b = 255;
            if (frame || band) {
                r = hue[0];
                g = hue[1];
                b = hue[2];
            }
            px[0] = b;
            px[1] = g;
            px[2] = r;
        }
    }
    return bmp;
}

} // namespace lirva::suite::demo
