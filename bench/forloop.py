def main():
    s = 0
    for i in range(1, 1000001):
        s = s + (i % 7) * 2
    print(s)


main()
