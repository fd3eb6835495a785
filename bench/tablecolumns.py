def main():
    rows = []
    for i in range(1, 20001):
        rows.append({'name': 'item' + str(i % 50), 'qty': i % 7, 'price': (i % 13) * 1.5})
    total = 0
    cnt = 0
    for k in range(5):
        for row in rows:
            if row['name'] == 'item7':
                cnt = cnt + 1
            total = total + row['qty'] * row['price']
    print(cnt)
    print(total)


main()
