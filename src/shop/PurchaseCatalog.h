// The catalogue of purchasable products ("common/purchases.xml"). Until the
// shop exists it lists no product.
#pragma once

class cPurchaseCatalog
{
  public:
    cPurchaseCatalog() = default;
    cPurchaseCatalog(const cPurchaseCatalog&) = delete;
    cPurchaseCatalog& operator=(const cPurchaseCatalog&) = delete;
    virtual ~cPurchaseCatalog() = default;
};
